// The one switch for the decoders' processor-specific code.

#include <gtest/gtest.h>

#include "support/processor_path_runs.h"
#include "format/processor_paths.h"

namespace noxa {
namespace {

// Each test below runs over both of these paths, so the checks hold whichever of them the
// processor has.
constexpr WidePath kWidePaths[] = {WidePath::Ssse3, WidePath::Avx512Vbmi};

TEST(ProcessorPaths, ForcingThePortablePathsTurnsEveryWidePathOff) {
  {
    test::ProcessorPathScope portable(true);
    for (WidePath path : kWidePaths) EXPECT_FALSE(UseWidePath(path));
  }
  // The braces end the portable scope before this one is made, so UseWidePath here follows only
  // what the processor reports, and the test passes on machines with either path, both or neither.
  test::ProcessorPathScope own(false);
  for (WidePath path : kWidePaths) EXPECT_EQ(UseWidePath(path), ProcessorHasWidePath(path));
}

TEST(ProcessorPaths, TheEnvironmentAsksForThePortablePathsWithAnyValueButZero) {
  const struct {
    const char* value;
    bool portable;
  } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true}, {"00", true}};
  // Only an unset, empty or exactly "0" value leaves the wide paths on; "00" asks for the portable
  // paths, so the value is compared as text, not read as a number.
  for (const auto& c : cases) EXPECT_EQ(PortableRequested(c.value), c.portable) << (c.value ? c.value : "unset");
}

#if defined(NOXA_NO_WIDE_PATHS)
TEST(ProcessorPaths, ABuildWithoutWidePathsHasNone) {
  for (WidePath path : kWidePaths) EXPECT_FALSE(ProcessorHasWidePath(path));
}
#endif

}  // namespace
}  // namespace noxa
