#include "Platform/Media/MediaFramePool.h"

#include <algorithm>

namespace tw {

MediaPixelBuffer MediaFramePool::acquire(MediaPixelFormat format, int width, int height) {
    {
        const std::scoped_lock guard(lock_);
        const auto found = std::find_if(idle_.begin(), idle_.end(), [&](const MediaPixelBuffer& f) {
            return f.format == format && f.width == width && f.height == height;
        });
        if (found != idle_.end()) {
            MediaPixelBuffer frame = std::move(*found);
            idle_.erase(found);
            frame.colorTags = {};
            return frame;
        }
    }
    return MediaPixelBuffer::make(format, width, height);
}

void MediaFramePool::recycle(MediaPixelBuffer&& frame) {
    if (!frame.hasTightLayout()) return;
    MediaPixelBuffer kept = std::move(frame);
    const std::scoped_lock guard(lock_);
    if (idle_.size() < capacity_) idle_.push_back(std::move(kept));
}

void MediaFramePool::clear() {
    std::vector<MediaPixelBuffer> freed;  // unmapped after the lock is dropped
    const std::scoped_lock guard(lock_);
    freed.swap(idle_);
}

std::size_t MediaFramePool::idleCount() const {
    const std::scoped_lock guard(lock_);
    return idle_.size();
}

} // namespace tw
