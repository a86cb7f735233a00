/*
 * Sets glibc's mmap and trim thresholds for the whole process so that large freed blocks stay in
 * the heap; elsewhere it does nothing.
 */
#include "app/startup/frame_memory_reuse.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace noxa {

void KeepFreedFrameMemory() {
#if defined(__GLIBC__)
  // 16 << 20 is 16 MiB; the trim threshold is twice that, 32 MiB.
  constexpr int kLargestReusedBlock = 16 << 20;
  mallopt(M_MMAP_THRESHOLD, kLargestReusedBlock);
  mallopt(M_TRIM_THRESHOLD, 2 * kLargestReusedBlock);
#endif
}

}  // namespace noxa
