#pragma once

#include "Persistence/BatchGroups/BatchGroupsRepositoryProtocol.h"

#include <mutex>

namespace tw {

// The batch list without a file, for tests and previews; it keeps the same
// rule that a stale list never replaces a newer one.
class InMemoryBatchGroupsRepository final : public BatchGroupsRepositoryProtocol {
public:
    std::vector<BatchGroup> load() override;
    void save(std::vector<BatchGroup> groups, std::uint64_t sequence) override;

    std::uint64_t lastWrittenSequence() const;

private:
    mutable std::mutex mutex_;
    std::vector<BatchGroup> groups_;
    std::uint64_t lastWrittenSequence_ = 0;
};

} // namespace tw
