#include "Platform/Image/BufferPool.h"

#include <algorithm>

namespace tw {

// An idle buffer of `size`'s pixel count from the slot `kept` names (float or
// half), or a new unfilled one; either way shaped to `size`.
template <typename Buffer>
std::unique_ptr<Buffer> BufferPool::take(std::unique_ptr<Buffer> Idle::*kept, ImageSize size) {
    const std::size_t values = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4;
    std::unique_ptr<Buffer> buffer;
    {
        std::lock_guard lock(mutex_);
        const auto found = std::find_if(idle_.begin(), idle_.end(),
                                        [&](const Idle& idle) { return idle.*kept && (idle.*kept)->rgba.size() == values; });
        if (found != idle_.end()) {
            buffer = std::move((*found).*kept);
            *found = std::move(idle_.back());
            idle_.pop_back();
        }
    }
    if (!buffer) return std::make_unique<Buffer>(Buffer::unfilled(size.width, size.height));
    buffer->width = size.width; // same pixel count, perhaps another shape
    buffer->height = size.height;
    return buffer;
}

std::unique_ptr<PixelBuffer> BufferPool::acquire(ImageSize size) { return take(&Idle::buffer, size); }

void BufferPool::release(std::unique_ptr<PixelBuffer> buffer) {
    if (!buffer) return;
    std::lock_guard lock(mutex_);
    idle_.push_back({std::move(buffer), nullptr, renders_});
}

std::unique_ptr<HalfPixelBuffer> BufferPool::acquireHalves(ImageSize size) { return take(&Idle::halves, size); }

void BufferPool::release(std::unique_ptr<HalfPixelBuffer> buffer) {
    if (!buffer) return;
    std::lock_guard lock(mutex_);
    idle_.push_back({nullptr, std::move(buffer), renders_});
}

void BufferPool::endRender() {
    std::vector<Idle> expired; // freed after the lock is dropped: unmapping is slow
    {
        std::lock_guard lock(mutex_);
        ++renders_;
        const auto stale = std::stable_partition(idle_.begin(), idle_.end(), [&](const Idle& idle) {
            return renders_ - idle.releasedAt <= kMaxIdleRenders;
        });
        expired.insert(expired.end(), std::make_move_iterator(stale), std::make_move_iterator(idle_.end()));
        idle_.erase(stale, idle_.end());
    }
}

void BufferPool::clear() {
    std::vector<Idle> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(idle_);
}

std::size_t BufferPool::idleCount() const {
    std::lock_guard lock(mutex_);
    return idle_.size();
}

std::size_t BufferPool::idleBytes() const {
    std::lock_guard lock(mutex_);
    std::size_t bytes = 0;
    for (const Idle& idle : idle_)
        bytes += idle.buffer ? idle.buffer->rgba.size() * sizeof(float) : idle.halves->rgba.size() * sizeof(std::uint16_t);
    return bytes;
}

} // namespace tw
