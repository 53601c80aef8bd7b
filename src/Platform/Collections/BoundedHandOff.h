#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

namespace tw {

// Items passed from one producing thread to one consuming thread, at most
// `capacity` waiting, so a fast producer stays only a few items ahead.
// `close` ends the stream after what was put; `abort` ends it at once, and
// wakes both sides.
template <class T>
class BoundedHandOff {
public:
    explicit BoundedHandOff(std::size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

    // False, and the item dropped, once the hand-off is closed or aborted.
    bool put(T item) {
        std::unique_lock guard(lock_);
        changed_.wait(guard, [&] { return items_.size() < capacity_ || ended_; });
        if (ended_) return false;
        items_.push_back(std::move(item));
        changed_.notify_all();
        return true;
    }

    // The next item; none once the stream ended (after a close, when every
    // item put before it was taken).
    std::optional<T> take() {
        std::unique_lock guard(lock_);
        changed_.wait(guard, [&] { return !items_.empty() || ended_; });
        if (aborted_ || items_.empty()) return std::nullopt;
        std::optional<T> item(std::move(items_.front()));
        items_.pop_front();
        changed_.notify_all();
        return item;
    }

    void close() { end(false); }
    void abort() { end(true); }

    // Whether the stream was ended by `close` rather than `abort`.
    bool closed() const {
        std::lock_guard guard(lock_);
        return ended_ && !aborted_;
    }

private:
    void end(bool aborting) {
        std::lock_guard guard(lock_);
        if (ended_) return;
        ended_ = true;
        aborted_ = aborting;
        if (aborting) items_.clear();
        changed_.notify_all();
    }

    const std::size_t capacity_;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::deque<T> items_;
    bool ended_ = false;
    bool aborted_ = false;
};

} // namespace tw
