#pragma once

#include "Rendering/CurrentBaseLog.h"
#include "Rendering/FilterData.h"
#include "Rendering/SerialQueue.h"

#include <functional>
#include <map>
#include <optional>
#include <shared_mutex>
#include <vector>

namespace tw {

enum class DirectoryName;

// The process-wide look library behind LutLoader's static members. Every change
// is one step under the lock, so a reader sees the old library or the new one,
// never a mix; readers take copies (the tables inside are shared, not copied).
class LutLibraryState {
public:
    static LutLibraryState& shared();

    std::map<DirectoryName, std::vector<FilterData>> folders() const;
    std::optional<FilterData> slot(CurrentBaseLog log) const;

    // Replaces the folders and fills the slots given; a slot not given keeps its look.
    void install(std::map<DirectoryName, std::vector<FilterData>> folders,
                 const std::map<CurrentBaseLog, FilterData>& conversions);
    void updateFolders(const std::function<void(std::map<DirectoryName, std::vector<FilterData>>&)>& change);

    // Every write of the disk cache runs here, one at a time and in order, so a
    // rebuild and the imported-look updates never overwrite each other's file.
    SerialQueue& cacheQueue() { return cacheQueue_; }

private:
    LutLibraryState() = default;

    mutable std::shared_mutex mutex_;
    std::map<DirectoryName, std::vector<FilterData>> folders_;
    std::map<CurrentBaseLog, FilterData> slots_;
    SerialQueue cacheQueue_{"library cache"};
};

} // namespace tw
