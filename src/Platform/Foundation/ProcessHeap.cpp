#include "Platform/Foundation/ProcessHeap.h"

#include <algorithm>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tw {

bool ProcessHeap::returnFreedBlocksPromptly() {
#if defined(__GLIBC__)
    const int arenas = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Setting either threshold also stops glibc from moving both on its own.
    return mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMappedBlockBytes)) == 1 &&
           mallopt(M_TRIM_THRESHOLD, static_cast<int>(kTrimBytes)) == 1 && mallopt(M_ARENA_MAX, arenas) == 1;
#else
    return false;
#endif
}

void ProcessHeap::releaseFreePages() {
#if defined(__GLIBC__)
    (void)malloc_trim(0);
#endif
}

} // namespace tw
