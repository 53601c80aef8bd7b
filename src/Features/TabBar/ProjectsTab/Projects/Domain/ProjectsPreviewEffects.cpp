#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsPreviewEffects.h"

#include "Persistence/Projects/ProjectDataModelMapper.h"
#include "UI/Core/ImageRedraw.h"

#include <algorithm>
#include <utility>

namespace tw {

namespace pa = ProjectsActions;
using Action = ProjectsReducer::Action;

std::vector<ProjectData> downscaledPreviews(const std::vector<ProjectData>& projects) {
    std::vector<ProjectData> result;
    result.reserve(projects.size());
    for (const auto& project : projects) {
        ProjectData copy = project;
        if (copy.previewImage)
            copy.previewImage = downscaled(BitmapImage{copy.previewImage}, kListPreviewMaximumSide).pixels;
        result.push_back(std::move(copy));
    }
    return result;
}

std::vector<UUID> projectIDs(const std::vector<ProjectData>& projects) {
    std::vector<UUID> ids;
    ids.reserve(projects.size());
    for (const auto& project : projects) ids.push_back(project.id);
    return ids;
}

Effect<Action> flushDeferredImportPreviews(ProjectsReducer::State& state) {
    std::vector<std::pair<ProjectData, std::string>> pairs;
    for (const auto& [id, fileName] : state.deferredImportPreviews()) {
        const auto& projects = state.projects();
        const auto found = std::ranges::find(projects, id, &ProjectData::id);
        if (found != projects.end()) pairs.emplace_back(*found, fileName);
    }
    state.set(ProjectsReducer::State::deferredImportPreviewsKey, {});
    if (pairs.empty()) return Effect<Action>::none();
    return Effect<Action>::run([pairs = std::move(pairs)](Send<Action> send, std::stop_token stop) {
        const auto mediaImport = dependency<MediaImportClient>();
        for (const auto& [project, fileName] : pairs) {
            if (!project.type.isVideo()) continue;
            auto preview = mediaImport.loadVideoPreview(project.type.url());
            if (stop.stop_requested()) return;
            send(Action{pa::deferredImportPreviewLoaded{project.id, fileName, std::move(preview)}});
        }
    });
}

} // namespace tw
