#include "Video/SourceFramePool.h"

#include <algorithm>

namespace tw {

namespace {

// More than the player's lanes ever hold at once; the rest are freed at once.
constexpr std::size_t kMostIdle = 4;

} // namespace

SourceFramePool::SourceFramePool(std::chrono::milliseconds idleLifetime)
    : lifetime_(idleLifetime), expiry_([this](std::stop_token stop) { expire(stop); }) {}

SourceFramePool::~SourceFramePool() {
    expiry_.request_stop();
    expiry_.join();
}

const std::shared_ptr<SourceFramePool>& SourceFramePool::shared() {
    // Never destroyed: at exit its thread would be joined after other statics
    // may have gone, and a process forked from one that made it has no such
    // thread to join. Buffers handed out hold it only weakly either way.
    static const auto* pool = new std::shared_ptr<SourceFramePool>(std::make_shared<SourceFramePool>());
    return *pool;
}

std::shared_ptr<PixelBuffer> SourceFramePool::acquire(int width, int height) {
    std::unique_ptr<PixelBuffer> buffer;
    {
        std::lock_guard lock(mutex_);
        const auto found = std::ranges::find_if(idle_, [&](const Idle& i) {
            return i.buffer->width == width && i.buffer->height == height;
        });
        if (found != idle_.end()) {
            buffer = std::move(found->buffer);
            idle_.erase(found);
        }
    }
    if (!buffer) buffer = std::make_unique<PixelBuffer>(PixelBuffer::unfilled(width, height));
    // Held weakly: a pool gone first leaves the buffer to be freed.
    return std::shared_ptr<PixelBuffer>(buffer.release(), [pool = weak_from_this()](PixelBuffer* returned) {
        std::unique_ptr<PixelBuffer> owned(returned);
        if (const auto alive = pool.lock()) alive->release(std::move(owned));
    });
}

void SourceFramePool::release(std::unique_ptr<PixelBuffer> buffer) {
    std::unique_ptr<PixelBuffer> freed;
    {
        std::lock_guard lock(mutex_);
        idle_.push_back({std::move(buffer), std::chrono::steady_clock::now()});
        if (idle_.size() > kMostIdle) {
            freed = std::move(idle_.front().buffer);
            idle_.erase(idle_.begin());
        }
    }
    changed_.notify_all();
}

std::size_t SourceFramePool::idleCount() const {
    std::lock_guard lock(mutex_);
    return idle_.size();
}

void SourceFramePool::expire(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        if (idle_.empty()) {
            changed_.wait(lock, stop, [&] { return !idle_.empty(); });
            continue;
        }
        const auto oldest = std::ranges::min_element(idle_, {}, &Idle::since);
        const auto due = oldest->since + lifetime_;
        if (std::chrono::steady_clock::now() < due) {
            changed_.wait_until(lock, stop, due, [] { return false; });
            continue;
        }
        std::unique_ptr<PixelBuffer> freed = std::move(oldest->buffer);
        idle_.erase(oldest);
        lock.unlock();
        freed.reset();  // outside the lock: unmapping 130 MB takes a while
        lock.lock();
    }
}

} // namespace tw
