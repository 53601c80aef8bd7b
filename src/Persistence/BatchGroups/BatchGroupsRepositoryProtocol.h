#pragma once

#include "Features/TabBar/ProjectsTab/Projects/BatchRecords/BatchGroup.h"

#include <cstdint>
#include <filesystem>
#include <optional>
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
    // The folder of the stored list when the last load found it there but could
    // not read it whole; the file is kept (a copy beside it) before the next write.
    virtual std::optional<std::filesystem::path> unreadableFileFolder() const { return std::nullopt; }
};

} // namespace tw
