#pragma once
// The one switch for processor-specific code. The decoders' inner loops have
// wide versions for x86-64 vector instructions, and for WebAssembly's 128-bit
// vectors, beside their portable loops. The wide versions are compiled unless
// the build leaves them out (-DNOXA_WIDE_PATHS=OFF defines NOXA_NO_WIDE_PATHS),
// and are taken only where the processor has the instructions and the decode
// asks for them. WebAssembly has no run-time test for its vectors: a module
// compiled with them (-msimd128) does not load where they are missing, so
// such a build always has them.
// Each decode carries its own choice (FrameDestination::paths), so that a
// test or a fuzz target runs both on one input without touching any state
// the rest of the program shares. Both paths write the same bytes.

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(NOXA_NO_WIDE_PATHS)
#define NOXA_X86_VERSIONS 1
#endif

#if defined(__wasm_simd128__) && !defined(NOXA_NO_WIDE_PATHS)
#define NOXA_WASM_VERSIONS 1
#endif

namespace noxa {

enum class WidePath {
  Sse2,         // 16-bit lanes unpacked: 32-bit pixels from 5-6-5 words
  Avx2,         // the same, sixteen words at a time (256 bits)
  Ssse3,        // byte shuffles: 24-bit pixels from 5-6-5 words
  Avx512Vbmi,   // byte-table lookups: paletted pairs (512 bits)
  WasmSimd128,  // WebAssembly's vectors: pixels from 5-6-5 words, literal runs
};

// The loops a decode runs: the processor's wide versions wherever the build
// and the processor have them; only those of 128-bit vectors, as a processor
// without the wider ones runs (so that tests reach them on any processor); or
// the portable loops alone.
enum class PathChoice { Wide, Wide128, Portable };

// The choice of a decode that names none: Portable when NOXA_PORTABLE asked
// for it when the program first decoded, Wide otherwise. The environment is
// read once, so the whole program runs one way.
PathChoice DefaultPathChoice();

// True when the wide version needing `path` is to run under `choice`.
bool UseWidePath(WidePath path, PathChoice choice);

// True when this build and processor have the wide version at all.
bool ProcessorHasWidePath(WidePath path);

// Whether a value of NOXA_PORTABLE (null when unset) asks for the portable
// paths: any value but empty and "0".
bool PortableRequested(const char* environmentValue);

}  // namespace noxa
