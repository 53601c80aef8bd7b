/*
 * Passes frames between threads through one vector; push, drain, reset and serial take the same
 * lock, so a drained batch and its serial describe the same moment.
 */
#include "Stabilization/StabilizationScanFeed.h"

#include <utility>

namespace tw {

StabilizationScanFeed& StabilizationScanFeed::shared() {
    static StabilizationScanFeed feed;
    return feed;
}

void StabilizationScanFeed::push(StabilizationScanFrame frame) {
    std::lock_guard guard(lock_);
    pending_.push_back(std::move(frame));
    // Trims from the front: with 45 held, one more push drops the oldest frame. The serial still
    // rises by one, so it counts pushes, not kept frames.
    if (pending_.size() > static_cast<std::size_t>(capacity))
        pending_.erase(pending_.begin(), pending_.end() - capacity);
    ++serial_;
}

StabilizationScanFeed::Drained StabilizationScanFeed::drain() {
    std::lock_guard guard(lock_);
    Drained result{std::vector<StabilizationScanFrame>(std::make_move_iterator(pending_.begin()),
                                                       std::make_move_iterator(pending_.end())),
                   serial_};
    pending_.clear(); // keeps its storage for the next pushes
    return result;
}

void StabilizationScanFeed::reset() {
    std::lock_guard guard(lock_);
    pending_.clear();
    ++serial_;
}

std::int64_t StabilizationScanFeed::serial() const {
    std::lock_guard guard(lock_);
    return serial_;
}

} // namespace tw
