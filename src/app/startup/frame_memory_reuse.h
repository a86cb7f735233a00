#pragma once
// How the process's allocator treats large blocks: a setting for the whole
// process, made for the sake of frames.

namespace noxa {

// Every step through a frame set frees a pixel buffer and an image surface
// and allocates a pair of the same size, a megabyte or more each. By default
// glibc hands blocks that large back to the kernel as soon as they are freed,
// so each step would fault in and zero fresh pages twice; that cost several
// times the rest of a step. After this call, freed blocks of up to 16 MiB
// (a 2048 x 2048 frame at 32 bits) stay in the process for the next frame,
// and the heap keeps up to 32 MiB free before it shrinks. This holds for every
// block of the process, not only frames: the settings are glibc's, global by
// nature. Call it once, first thing in main, from the program only (never
// from a library or a test); it does nothing where the C library is not glibc.
void KeepFreedFrameMemory();

}  // namespace noxa
