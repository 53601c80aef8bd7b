#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsPersistenceEffects.h"

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchEditsWriter.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsErrorReport.h"
#include "Platform/Image/IO/ImageEncoder.h"
#include "Platform/Services/Logger.h"
#include "UI/Core/ImageRedraw.h"

#include <algorithm>

namespace tw {

namespace pa = ProjectsActions;
using Action = ProjectsReducer::Action;
using ProjectsEffect = Effect<Action>;

namespace {

void reportStoreFailure(std::string_view line, const ProjectStoreError& error, ProjectsErrorOperation operation,
                        const ProjectData* project) {
    Logger::shared().log(LogLevel::error, std::string(line) + error.message());
    reportProjectsError(*dependency<ProjectsCrashReporterKey>(), ReportedError::from(error), operation, project);
}

} // namespace

ProjectsEffect loadProjectsEffect(ProjectSort sort) {
    return ProjectsEffect::run([sort](Send<Action> send, std::stop_token stop) {
        // Previews stay in their files, for the grid to read for the cards it shows.
        auto listing = dependency<ProjectsRepositoryKey>()->fetchListing(false);
        if (!listing) {
            reportStoreFailure("Error loading projects: ", listing.error(), ProjectsErrorOperation::loadProjects,
                               nullptr);
            if (auto problem = listing.error().libraryProblem(); problem && !stop.stop_requested())
                send(Action{pa::libraryUnavailable{std::move(*problem)}});
            return;
        }
        auto& projects = listing->projects;
        std::ranges::stable_sort(projects, [&](const ProjectData& a, const ProjectData& b) { return sort.goesBefore(a, b); });
        if (stop.stop_requested()) return;
        send(Action{pa::projectsLoaded{std::move(projects)}});
        // Before the batches, which keep these members.
        if (!listing->unreadableIDs.empty())
            send(Action{pa::unreadableProjectsFound{std::move(listing->unreadableIDs)}});
        auto batches = dependency<BatchGroupsRepositoryKey>()->load();
        if (stop.stop_requested()) return;
        send(Action{pa::batchesLoaded{std::move(batches)}});
    });
}

ProjectsEffect saveProjectEffect(ProjectData project) {
    return ProjectsEffect::run([project = std::move(project)](Send<Action> send, std::stop_token stop) {
        if (auto saved = dependency<ProjectsRepositoryKey>()->saveProject(project); !saved) {
            reportStoreFailure("Error saving project: ", saved.error(), ProjectsErrorOperation::saveProject, &project);
            return;
        }
        if (!stop.stop_requested()) send(Action{pa::projectSaved{}});
    });
}

ProjectsEffect saveProjectsEffect(std::vector<ProjectData> projects) {
    return ProjectsEffect::run([projects = std::move(projects)](Send<Action> send, std::stop_token stop) {
        for (const auto& project : projects) {
            if (stop.stop_requested()) return;
            send(Action{pa::saveProject{project}});
        }
        if (!stop.stop_requested()) send(Action{pa::loadProjects{}});
    });
}

ProjectsEffect deleteProjectEffect(ProjectData project) {
    return ProjectsEffect::run([project = std::move(project)](Send<Action> send, std::stop_token stop) {
        if (auto deleted = dependency<ProjectsRepositoryKey>()->deleteProject(project); !deleted) {
            reportStoreFailure("Error deleting project: ", deleted.error(), ProjectsErrorOperation::deleteProject,
                               &project);
            return;
        }
        if (!stop.stop_requested()) send(Action{pa::projectDeleted{project.id}});
    });
}

ProjectsEffect deleteProjectsEffect(std::vector<ProjectData> projects) {
    return ProjectsEffect::run([projects = std::move(projects)](Send<Action> send, std::stop_token stop) {
        for (const auto& project : projects) {
            if (stop.stop_requested()) return;
            send(Action{pa::deleteProject{project}});
        }
    });
}

ProjectsEffect sortEffect() { return ProjectsEffect::send(Action{pa::sort{}}); }

ProjectsEffect copyProjectEffect(ProjectData copy) {
    return ProjectsEffect::run([copy = std::move(copy)](Send<Action> send, std::stop_token stop) {
        if (stop.stop_requested()) return;
        send(Action{pa::sort{}});
        if (!stop.stop_requested()) send(Action{pa::saveProject{copy}});
    });
}

ProjectsEffect storeBatchThumbnailEffect(UUID id, BitmapImage image) {
    return ProjectsEffect::run([id, image = std::move(image)](Send<Action>, std::stop_token) {
        const BitmapImage opaque = opaqueImageOnFill(image);
        if (!opaque.pixels) return;
        auto jpeg = encodeJPEG(*opaque.pixels, JPEGEncodeOptions{.quality = 0.8});
        if (!jpeg || jpeg->empty()) return;
        (void)dependency<ProjectsRepositoryKey>()->storePreviewData(*jpeg, id);
    });
}

void checkHeldEdits(const Send<Action>& send, bool wereHeld) {
    const auto failure = BatchEditsWriter::shared().heldFailure();
    if (failure || wereHeld) send(Action{pa::editsStoreChecked{failure}});
}

ProjectsEffect savePreparedBatchClipEffect(ProjectData project, bool throughBatchWriter, std::uint64_t generation,
                                           bool wereHeld) {
    return ProjectsEffect::run([project = std::move(project), throughBatchWriter, generation,
                                wereHeld](Send<Action> send, std::stop_token stop) {
        const auto repository = dependency<ProjectsRepositoryKey>();
        // Edits made meanwhile go in as batch edits, which keep the record's
        // other fields, through the one writer: a newer edit of the same clip
        // that reached it first is not overwritten by this late one.
        if (throughBatchWriter) {
            BatchEditsWriter::shared().submit({project}, generation, *repository);
            if (!stop.stop_requested()) checkHeldEdits(send, wereHeld);
        } else (void)repository->saveProject(project);
        if (!stop.stop_requested()) send(Action{pa::deferredClipSaved{project.id}});
    });
}

} // namespace tw
