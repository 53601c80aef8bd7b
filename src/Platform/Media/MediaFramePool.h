#pragma once

#include "Platform/Media/MediaPixelBuffer.h"

#include <cstddef>
#include <mutex>
#include <vector>

namespace tw {

// Frames handed back once their pixels are spent, so a stream of same-sized
// frames reuses their planes instead of zero-filling and page-faulting fresh
// megabytes each frame. The pool only ever holds frames given to it by value:
// a frame still in use elsewhere cannot be handed out again. Safe across threads.
class MediaFramePool {
public:
    explicit MediaFramePool(std::size_t capacity = 6) : capacity_(capacity) {}

    // A frame of tight strides and default tags. A reused frame keeps its old
    // bytes: callers that take one write every byte of it.
    MediaPixelBuffer acquire(MediaPixelFormat format, int width, int height);
    // Kept for a later `acquire` if it has a tight layout and the pool has room.
    void recycle(MediaPixelBuffer&& frame);
    // Frees every idle frame (a stream that stopped for a while); later acquires allocate again.
    void clear();
    std::size_t idleCount() const;

private:
    std::size_t capacity_;
    mutable std::mutex lock_;
    std::vector<MediaPixelBuffer> idle_;
};

} // namespace tw
