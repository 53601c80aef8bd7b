#pragma once

#include <cstddef>

namespace tw {

// How the process's heap hands freed memory back to the system.
//
// glibc raises its mapping and trimming thresholds each time a large block is
// freed (up to 32 and 64 MB), so after the first video frame is freed, frame
// sized blocks come from the arenas of the threads that allocate them and
// stay resident once freed. An export spreads its frames over dozens of
// decoder, encoder and render threads: after a batch of two 1080p clips the
// idle program held about 900 MB more than before it, with under 10 MB of it
// in use. Fixed thresholds keep every block of `kMappedBlockBytes` or more in
// a mapping of its own, which freeing it unmaps, and make an arena give back
// whatever free space above `kTrimBytes` it has at its top.
//
// glibc also makes up to eight arenas per core as threads contend, and what an
// arena other than the main one keeps below `kTrimBytes` at its top stays
// resident: malloc_trim hands back only the main arena's top. After a few
// exports some twenty arenas held about 130 MB that way, which the next export
// started from (an H.264 export after an HEVC one peaked near 1 GB). One arena
// per core bounds that; fewer would have the render threads wait on each other
// (eight cost a 1080p frame about 5 %).
struct ProcessHeap {
    static constexpr std::size_t kMappedBlockBytes = 128 * 1024;
    static constexpr std::size_t kTrimBytes = 16 * 1024 * 1024;

    // Called once at start-up, before the first frame is made and before the
    // threads that render and code it start. False where the
    // allocator has no such settings (then nothing changes).
    static bool returnFreedBlocksPromptly();

    // Hands back the free pages inside every arena, which the thresholds leave
    // (small blocks freed between live ones: an HEVC export left some 190 MB
    // of them). For the end of large work, once what it made is freed: it
    // walks every arena.
    static void releaseFreePages();
};

} // namespace tw
