/*
 * Counts up by one under a lock, so threads asking at the same time get different numbers.
 */
#include "Persistence/BatchGroups/BatchWriteGeneration.h"

namespace tw {

std::uint64_t BatchWriteGeneration::next() {
    std::lock_guard guard(lock_);
    return ++value_;
}

std::uint64_t BatchWriteGeneration::current() const {
    std::lock_guard guard(lock_);
    return value_;
}

BatchWriteGeneration& batchWriteGeneration() {
    static BatchWriteGeneration counter;
    return counter;
}

} // namespace tw
