#include "App/DI/SoundQueue.h"

#include <algorithm>

namespace tw {

void SoundQueue::reset(std::size_t capacity, std::size_t frameBytes) {
    std::lock_guard lock(mutex_);
    bytes_.clear();
    frameBytes_ = std::max<std::size_t>(1, frameBytes);
    capacity_ = std::max(capacity - capacity % frameBytes_, frameBytes_);
    closed_ = false;
    ++generation_;
    space_.notify_all();
}

void SoundQueue::push(std::span<const std::uint8_t> bytes) {
    std::unique_lock lock(mutex_);
    const std::uint64_t generation = generation_;
    while (!bytes.empty()) {
        space_.wait(lock, [&] {
            return closed_ || generation_ != generation || bytes_.size() + frameBytes_ <= capacity_;
        });
        if (closed_ || generation_ != generation) return;
        std::size_t taken = std::min(bytes.size(), capacity_ - bytes_.size());
        if (taken < bytes.size()) taken -= taken % frameBytes_;
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(taken));
        bytes = bytes.subspan(taken);
    }
}

std::size_t SoundQueue::pop(std::span<std::uint8_t> out) {
    std::lock_guard lock(mutex_);
    std::size_t taken = std::min(out.size(), bytes_.size());
    taken -= taken % frameBytes_;
    std::copy_n(bytes_.begin(), taken, out.begin());
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(taken));
    if (taken > 0) space_.notify_all();
    return taken;
}

void SoundQueue::clear() {
    std::lock_guard lock(mutex_);
    bytes_.clear();
    ++generation_;
    space_.notify_all();
}

void SoundQueue::close() {
    std::lock_guard lock(mutex_);
    bytes_.clear();
    closed_ = true;
    ++generation_;
    space_.notify_all();
}

std::size_t SoundQueue::size() const {
    std::lock_guard lock(mutex_);
    return bytes_.size();
}

} // namespace tw
