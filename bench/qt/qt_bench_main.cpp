// Runs the Qt benchmarks inside a QApplication, on the offscreen platform
// unless another is asked for.

#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/startup/frame_memory_reuse.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  noxa::KeepFreedFrameMemory();  // as the program does
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
