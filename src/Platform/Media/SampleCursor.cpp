/*
 * Keeps an index into a shared sample list and clamps every move to its bounds.
 */
#include "Platform/Media/SampleCursor.h"

#include <algorithm>

namespace tw {

// An empty list would make size() - 1 wrap, hence the precondition.
SampleCursor::SampleCursor(std::shared_ptr<const std::vector<SampleTiming>> samples, std::size_t index)
    : samples_(std::move(samples)), index_(std::min(index, samples_->size() - 1)) {}

std::int64_t SampleCursor::stepInPresentationOrder(std::int64_t count) {
    const auto last = static_cast<std::int64_t>(samples_->size()) - 1;
    const auto from = static_cast<std::int64_t>(index_);
    // From index 8 of 10 samples, a count of 5 stops at 9 and returns 1.
    const std::int64_t to = std::clamp(from + count, std::int64_t{0}, last);
    index_ = static_cast<std::size_t>(to);
    return to - from;
}

} // namespace tw
