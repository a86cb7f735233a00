// The one switch for the decoders' processor-specific code.

#include <gtest/gtest.h>

#include <cstdlib>

#include "format/decoding/decoders.h"
#include "format/decoding/processor_paths.h"

namespace noxa {
namespace {

// The five wide paths each test below loops over; a path left out of this list goes unchecked by
// them.
constexpr WidePath kWidePaths[] = {WidePath::Sse2, WidePath::Avx2, WidePath::Ssse3, WidePath::Avx512Vbmi,
                                   WidePath::WasmSimd128};

TEST(ProcessorPaths, ThePortableChoiceTurnsEveryWidePathOffAndTheWideOneTakesWhatTheProcessorHas) {
  for (WidePath path : kWidePaths) {
    EXPECT_FALSE(UseWidePath(path, PathChoice::Portable));
    // Wide asks for nothing beyond support: each path is on exactly where ProcessorHasWidePath
    // says the processor has it.
    EXPECT_EQ(UseWidePath(path, PathChoice::Wide), ProcessorHasWidePath(path));
  }
}

TEST(ProcessorPaths, The128BitChoiceLeavesOutTheWiderVectors) {
  for (WidePath path : kWidePaths) {
    const bool wider = path == WidePath::Avx2 || path == WidePath::Avx512Vbmi;
    // Wide128 drops Avx2 and Avx512Vbmi even where present, and keeps the rest only where
    // supported.
    EXPECT_EQ(UseWidePath(path, PathChoice::Wide128), !wider && ProcessorHasWidePath(path));
  }
}

TEST(ProcessorPaths, TheEnvironmentAsksForThePortablePathsWithAnyValueButZero) {
  const struct {
    const char* value;
    bool portable;
  } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true}, {"00", true}};
  // The value is not read as a number: "00" asks for the portable paths while "0" does not, and
  // unset or empty asks for none.
  for (const auto& c : cases) EXPECT_EQ(PortableRequested(c.value), c.portable) << (c.value ? c.value : "unset");
}

// Run once more with NOXA_PORTABLE=1 (see tests/CMakeLists.txt), so that both
// answers are seen.
TEST(ProcessorPaths, ADecodeThatNamesNoChoiceRunsAsTheEnvironmentSays) {
  const PathChoice want = PortableRequested(std::getenv("NOXA_PORTABLE")) ? PathChoice::Portable : PathChoice::Wide;
  EXPECT_EQ(DefaultPathChoice(), want);
  // A FrameDestination built with no choice carries the same default, so such decodes follow the
  // environment too.
  EXPECT_EQ(FrameDestination{}.paths, want);
}

#if defined(NOXA_NO_WIDE_PATHS)
TEST(ProcessorPaths, ABuildWithoutWidePathsHasNone) {
  // With ProcessorHasWidePath false for every path, the tests above make UseWidePath false under
  // every choice.
  for (WidePath path : kWidePaths) EXPECT_FALSE(ProcessorHasWidePath(path));
}
#endif

}  // namespace
}  // namespace noxa
