#pragma once

#include "Features/TabBar/ProjectsTab/Projects/BatchRecords/BatchGroup.h"

#include <cstdint>
#include <vector>

namespace tw {

// The stored list of batch groups. Both operations block and are safe from any
// thread; effects call them off the main thread.
class BatchGroupsRepositoryProtocol {
public:
    virtual ~BatchGroupsRepositoryProtocol() = default;

    // Never fails: problems are recorded and give a shorter or empty list.
    virtual std::vector<BatchGroup> load() = 0;
    // Stores the whole list. `sequence` comes from batchWriteGeneration(); a list
    // numbered below one already stored is stale and dropped. Never fails
    // towards the caller; problems are recorded with the crash reporter.
    virtual void save(std::vector<BatchGroup> groups, std::uint64_t sequence) = 0;
};

} // namespace tw
