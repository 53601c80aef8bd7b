/*
 * Keeps the in-memory look library behind one reader-writer lock, which look-ups share and changes
 * hold alone.
 */
#include "Rendering/LutLibraryState.h"

#include "Persistence/FileSystem/DirectoryName.h"

#include <mutex>

namespace tw {

LutLibraryState& LutLibraryState::shared() {
    static LutLibraryState state;
    return state;
}

std::map<DirectoryName, std::vector<FilterData>> LutLibraryState::folders() const {
    std::shared_lock lock(mutex_);
    return folders_;
}

std::optional<FilterData> LutLibraryState::slot(CurrentBaseLog log) const {
    std::shared_lock lock(mutex_);
    const auto it = slots_.find(log);
    if (it == slots_.end()) return std::nullopt;
    return it->second;
}

void LutLibraryState::install(std::map<DirectoryName, std::vector<FilterData>> folders,
                              const std::map<CurrentBaseLog, FilterData>& conversions) {
    std::unique_lock lock(mutex_);
    folders_ = std::move(folders);
    // A plain insert would leave a slot that is already filled with its old look.
    for (const auto& [log, look] : conversions) slots_.insert_or_assign(log, look);
}

// `change` runs with the exclusive lock held, so it must not call folders(), slot() or install():
// the mutex is not recursive and the thread would deadlock.
void LutLibraryState::updateFolders(
    const std::function<void(std::map<DirectoryName, std::vector<FilterData>>&)>& change) {
    std::unique_lock lock(mutex_);
    change(folders_);
}

} // namespace tw
