#pragma once
// The one switch for processor-specific code. The decoders' inner loops have
// wide versions for x86-64 vector instructions beside their portable loops.
// The wide versions are compiled unless the build leaves them out
// (-DNOXA_WIDE_PATHS=OFF defines NOXA_NO_WIDE_PATHS), and are taken only
// where the processor has the instructions and the portable path is not
// forced: NOXA_PORTABLE=1 in the environment, or ForcePortablePaths(true).
// Both paths write the same bytes; forcing lets the tests, the fuzz replays
// and the sanitizer runs check that on one machine.

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(NOXA_NO_WIDE_PATHS)
#define NOXA_X86_VERSIONS 1
#endif

namespace noxa {

enum class WidePath {
  Ssse3,       // byte shuffles: 24-bit pixels from 5-6-5 words
  Avx512Vbmi,  // byte-table lookups: paletted pairs
};

// True when the wide version needing `path` is to run.
bool UseWidePath(WidePath path);

// True when this build and processor have the wide version at all, whatever
// the switch says.
bool ProcessorHasWidePath(WidePath path);

// Forces the portable loops (true), or lets the processor choose again
// (false). Starts as NOXA_PORTABLE says. Not to be flipped while a decode runs
// on another thread.
void ForcePortablePaths(bool portable);
bool PortablePathsForced();

// Whether a value of NOXA_PORTABLE (null when unset) asks for the portable
// paths: any value but empty and "0".
bool PortableRequested(const char* environmentValue);

}  // namespace noxa
