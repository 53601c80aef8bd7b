#pragma once

#include "Persistence/Projects/ProjectDataModelMapper.h"
#include "Persistence/Projects/ProjectsRepositoryProtocol.h"
#include "Platform/ModelStore/ModelContainer.h"
#include "Platform/Services/CrashReporter.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace tw {

class ModelContext;

// The projects store over its model container. Each operation opens its own
// context and makes a fresh mapper, so any number may run at once on the one
// container. The one thing kept between operations, shared by every copy, is
// which projects this launch has deleted: a delete wins over a save of the
// same project that lands after it (an editor's save still on its way when
// the person deletes the project it left), so nothing brings a deleted
// project back.
class ProjectsRepository final : public ProjectsRepositoryProtocol {
public:
    using MakeMapper = std::function<ProjectDataModelMapper()>;

    // The sweep spares anything modified this recently: a media file being
    // imported has no record yet.
    static constexpr std::chrono::seconds kOrphanGracePeriod{600};

    struct Options {
        // False for a stand-in store that keeps nothing (the projects store
        // could not be opened): the orphan sweep then never runs, because an
        // empty stand-in names none of the files on disk.
        bool isPersistent = true;
        CrashReporter* crashReporter = nullptr; // none: the shared reporter
        // The store was made at this launch (no file, or an empty one): the
        // sweep does not run, since a new store names none of the files a
        // Documents folder may already hold.
        bool isNewStore = false;
        // Set: the store could not be opened or cannot be written. Every
        // operation fails with it and touches nothing; implies not persistent.
        std::optional<ProjectLibraryProblem> unavailable;
    };

    ProjectsRepository(ModelContainer modelContainer, MakeMapper makeMapper, std::filesystem::path documentsDirectory,
                       Options options);
    ProjectsRepository(ModelContainer modelContainer, MakeMapper makeMapper, std::filesystem::path documentsDirectory);

    const ModelContainer& modelContainer() const { return modelContainer_; }
    const std::filesystem::path& documentsDirectory() const { return documentsDirectory_; }
    bool isPersistent() const { return isPersistent_; }

    ProjectStoreResult<std::vector<ProjectData>> fetchProjects() const override;
    ProjectStoreResult<std::vector<ProjectData>> fetchProjectsLeavingPreviewsUnread() const override;
    ProjectStoreResult<ProjectsListing> fetchListing(bool readsPreviews) const override;
    std::optional<ProjectLibraryProblem> libraryProblem() const override { return unavailable_; }
    std::optional<StoredStillFiles> storedStillFiles(const UUID& id) const override;
    ProjectStoreResult<void> saveProject(const ProjectData& project) const override;
    ProjectStoreResult<void> saveBatchEdits(const std::vector<ProjectData>& projects) const override;
    ProjectStoreResult<void> storePreviewData(const Bytes& data, const UUID& projectID) const override;
    ProjectStoreResult<void> deleteProject(const ProjectData& project) const override;
    void cleanUpOrphanedFiles() const override;

private:
    // Commits a save, or drops it when its project was deleted meanwhile, in
    // which case the stills it wrote under the project's id go again.
    ProjectStoreResult<void> commitSave(ModelContext& context, const ProjectDataModel& record,
                                        const ProjectDataModelMapper& mapper) const;
    bool wasDeleted(const UUID& id) const;
    // Removes the stills a save wrote under `id`, for a project that has no record.
    void dropStillsOf(const UUID& id, const ProjectDataModelMapper& mapper) const;
    void recordError(const ProjectStoreError& error, CrashReporter::UserInfo userInfo = {}) const;

    // Saves and deletes decide against `deleted` and commit under one lock,
    // so a save either lands before a delete (which then removes it) or not at all.
    struct Deletions {
        std::mutex mutex;
        std::set<UUID> deleted;
    };

    ModelContainer modelContainer_;
    MakeMapper makeMapper_;
    std::filesystem::path documentsDirectory_;
    bool isPersistent_;
    bool isNewStore_;
    std::optional<ProjectLibraryProblem> unavailable_;
    CrashReporter& crashReporter_;
    std::shared_ptr<Deletions> deletions_ = std::make_shared<Deletions>();
};

} // namespace tw
