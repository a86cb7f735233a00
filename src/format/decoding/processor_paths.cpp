/*
 * Decides whether a decode runs a processor-specific loop. ProcessorPaths builds a bitmask once,
 * with one bit per WidePath, from the x86 feature tests or from the WebAssembly build.
 * ProcessorHasWidePath tests one bit of it. UseWidePath combines that bit with the decode's
 * PathChoice, whose default comes from NOXA_PORTABLE, read once.
 */
#include "format/decoding/processor_paths.h"

#include <cstdlib>
#include <cstring>

namespace noxa {
namespace {

// The enum's order gives each path its bit: Ssse3, the third, is 1u << 2 = 4.
constexpr unsigned Bit(WidePath path) { return 1u << unsigned(path); }

// The wide paths this build and processor have; the processor does not
// change while the program runs, so it is asked once.
unsigned ProcessorPaths() {
#if NOXA_X86_VERSIONS
  // The Avx512Vbmi bit needs all five features; lacking any one, it stays clear.
  static const unsigned paths =
      (__builtin_cpu_supports("sse2") ? Bit(WidePath::Sse2) : 0u) |
      (__builtin_cpu_supports("avx2") ? Bit(WidePath::Avx2) : 0u) |
      (__builtin_cpu_supports("ssse3") ? Bit(WidePath::Ssse3) : 0u) |
      (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2")
           ? Bit(WidePath::Avx512Vbmi)
           : 0u);
  return paths;
#elif NOXA_WASM_VERSIONS
  return Bit(WidePath::WasmSimd128);
#else
  return 0;
#endif
}

}  // namespace

bool PortableRequested(const char* environmentValue) {
  // Empty and "0" ask nothing; "1" or "yes" asks for portable paths.
  return environmentValue != nullptr && *environmentValue != '\0' && std::strcmp(environmentValue, "0") != 0;
}

PathChoice DefaultPathChoice() {
  static const PathChoice choice =
      PortableRequested(std::getenv("NOXA_PORTABLE")) ? PathChoice::Portable : PathChoice::Wide;
  return choice;
}

bool ProcessorHasWidePath(WidePath path) { return (ProcessorPaths() & Bit(path)) != 0; }

bool UseWidePath(WidePath path, PathChoice choice) {
  switch (choice) {
    case PathChoice::Wide: return ProcessorHasWidePath(path);
    case PathChoice::Wide128:
      // Wide128 drops the 256- and 512-bit paths but still tests the 128-bit ones.
      return path != WidePath::Avx2 && path != WidePath::Avx512Vbmi && ProcessorHasWidePath(path);
    case PathChoice::Portable: break;
  }
  // Portable and any value outside the enum end here.
  return false;
}

}  // namespace noxa
