#include "format/processor_paths.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace noxa {
namespace {

constexpr unsigned Bit(WidePath path) { return 1u << unsigned(path); }
// Kept beside the path bits, so that one load answers UseWidePath.
constexpr unsigned kForcedBit = 1u << 31;

// The wide paths this build and processor have; the processor does not
// change while the program runs, so it is asked once.
unsigned ProcessorPaths() {
#if NOXA_X86_VERSIONS
  static const unsigned paths =
      (__builtin_cpu_supports("ssse3") ? Bit(WidePath::Ssse3) : 0u) |
      (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("bmi") &&
               __builtin_cpu_supports("bmi2")
           ? Bit(WidePath::Avx512Vbmi)
           : 0u);
  return paths;
#else
  return 0;
#endif
}

unsigned Choice(bool portable) { return portable ? kForcedBit : ProcessorPaths(); }

std::atomic<unsigned>& Chosen() {
  static std::atomic<unsigned> chosen{Choice(PortableRequested(std::getenv("NOXA_PORTABLE")))};
  return chosen;
}

}  // namespace

bool PortableRequested(const char* environmentValue) {
  return environmentValue != nullptr && *environmentValue != '\0' && std::strcmp(environmentValue, "0") != 0;
}

bool ProcessorHasWidePath(WidePath path) { return (ProcessorPaths() & Bit(path)) != 0; }

bool UseWidePath(WidePath path) { return (Chosen().load(std::memory_order_relaxed) & Bit(path)) != 0; }

void ForcePortablePaths(bool portable) { Chosen().store(Choice(portable), std::memory_order_relaxed); }

bool PortablePathsForced() { return (Chosen().load(std::memory_order_relaxed) & kForcedBit) != 0; }

}  // namespace noxa
