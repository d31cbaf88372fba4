#include "engine/memory.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void KeepLargeBlocksApart() {
#if defined(__GLIBC__)
  // A fixed threshold: glibc otherwise raises it each time such a block is freed, and the next
  // image then lands in the heap after all.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

bool ReturnFreeMemory() {
#if defined(__GLIBC__)
  // Also gives back whole free pages inside the heap, not only its top.
  return malloc_trim(0) == 1;
#else
  return false;
#endif
}

}  // namespace engine
