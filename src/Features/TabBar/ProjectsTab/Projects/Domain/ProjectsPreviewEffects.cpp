#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsPreviewEffects.h"

#include "Persistence/Projects/ProjectDataModelMapper.h"
#include "Platform/Foundation/ProcessHeap.h"
#include "UI/Core/ImageRedraw.h"

#include <algorithm>
#include <atomic>
#include <thread>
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

void readUnreadListPreviews(const std::vector<ProjectData>& projects,
                            const std::function<void(std::vector<pa::ListPreview>)>& deliver, std::stop_token stop) {
    // Small enough that the first cards fill at once, large enough that the
    // grid is not laid out again for every one.
    constexpr std::size_t kHanding = 16, kReaders = 6;
    std::vector<pa::ListPreview> unread;
    for (const auto& project : projects)
        if (project.unreadPreview && !project.previewImage) unread.push_back({project.id, *project.unreadPreview, nullptr});
    for (std::size_t start = 0; start < unread.size() && !stop.stop_requested(); start += kHanding) {
        const std::size_t end = std::min(unread.size(), start + kHanding);
        std::atomic<std::size_t> next{start};
        const auto read = [&] {
            for (std::size_t i; (i = next.fetch_add(1)) < end;) unread[i].image = readListPreview(unread[i].file);
        };
        {
            std::vector<std::jthread> readers;
            for (std::size_t r = 1; r < std::min(kReaders, end - start); ++r) readers.emplace_back(read);
            read();
        }
        if (stop.stop_requested()) return;
        deliver(std::vector<pa::ListPreview>(unread.begin() + static_cast<std::ptrdiff_t>(start),
                                             unread.begin() + static_cast<std::ptrdiff_t>(end)));
    }
    // Each reader decoded in an arena of its own; the decoders' scratch, freed
    // between the previews kept, would otherwise stay resident for as long as
    // the program runs: about half a megabyte a project of a library.
    ProcessHeap::releaseFreePages();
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
