#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tw {

// Many items picked at once in the photo picker, imported one after another
// into projects and then grouped into batches. Clips whose original is only
// in the cloud are set aside in a first pass; once the user has answered
// whether to download their originals, a second pass imports them. Both
// passes run under CancelID::batchImport and report only through actions.
struct ProjectsBatchImport {
    // An item is started only with at least this much free (or unknown) space.
    static constexpr std::int64_t kPhotoFreeSpaceFloor = 268'435'456;
    static constexpr std::int64_t kVideoFreeSpaceFloor = 1'073'741'824;
    // Items of the cloud pass are numbered from here, so that late reports of
    // one pass never match an item of the other.
    static constexpr std::int64_t kCloudItemOffset = 10'000;

    // The run for `items` (none picked or an import running: nothing happens).
    static Effect<ProjectsReducer::Action> start(std::vector<PhotosPickerItem> items, std::optional<UUID> targetGroupID,
                                                 ProjectsReducer::State& state);
    // The pass over the set-aside clips: originals downloaded, or the picker's copies.
    static Effect<ProjectsReducer::Action> importICloudOriginals(std::vector<PendingOriginalVideoImport> imports,
                                                                 bool downloadsOriginals);
    // The name a failure report gives the item at 1-based `position`.
    static std::string itemName(bool isVideo, std::size_t position);
};

namespace projects_cases {

using Action = ProjectsReducer::Action;
using State = ProjectsReducer::State;
namespace pa = ProjectsActions;

Effect<Action> handle(State& state, const pa::importPickedItems&);
Effect<Action> handle(State& state, const pa::batchImportPickedFinished&);
Effect<Action> handle(State& state, const pa::batchImportICloudAnswered&);
Effect<Action> handle(State& state, const pa::batchImportCancelTapped&);
Effect<Action> handle(State& state, const pa::batchImportFinished&);

} // namespace projects_cases

} // namespace tw
