#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducerState.h"

#include <algorithm>

namespace tw {

ProjectsReducerState::ProjectsReducerState(UserDefaults& defaults, LutLoader& loader)
    : isGalleryAccessAsked(UserDefault<bool>::stored(defaults, std::string(kGalleryAccessAskedKey), false)),
      userDefaults(&defaults),
      lutLoader(&loader) {}

const BatchGroup* ProjectsReducerState::batchGroup(const UUID& projectID) const {
    const auto& groups = batches();
    auto found = std::ranges::find_if(groups, [&](const BatchGroup& g) { return g.isMember(projectID); });
    return found == groups.end() ? nullptr : &*found;
}

ProjectsReducerState::ProjectsReducerState(const ProjectsReducerState&) = default;
ProjectsReducerState::ProjectsReducerState(ProjectsReducerState&&) noexcept = default;
ProjectsReducerState& ProjectsReducerState::operator=(const ProjectsReducerState&) = default;
ProjectsReducerState& ProjectsReducerState::operator=(ProjectsReducerState&&) noexcept = default;
ProjectsReducerState::~ProjectsReducerState() = default;

} // namespace tw
