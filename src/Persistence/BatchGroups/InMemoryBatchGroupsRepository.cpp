/*
 * Keeps the batch list in memory under a lock; load gives a copy, so changes reach the list only
 * through save.
 */
#include "Persistence/BatchGroups/InMemoryBatchGroupsRepository.h"

namespace tw {

std::vector<BatchGroup> InMemoryBatchGroupsRepository::load() {
    std::lock_guard guard(mutex_);
    return groups_;
}

void InMemoryBatchGroupsRepository::save(std::vector<BatchGroup> groups, std::uint64_t sequence) {
    std::lock_guard guard(mutex_);
    // An equal number is dropped too, so a list numbered 0 is never stored.
    if (sequence <= lastWrittenSequence_) return;
    groups_ = std::move(groups);
    lastWrittenSequence_ = sequence;
}

std::uint64_t InMemoryBatchGroupsRepository::lastWrittenSequence() const {
    std::lock_guard guard(mutex_);
    return lastWrittenSequence_;
}

} // namespace tw
