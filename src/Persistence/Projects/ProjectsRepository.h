#pragma once

#include "Persistence/Projects/ProjectDataModelMapper.h"
#include "Persistence/Projects/ProjectsRepositoryProtocol.h"
#include "Platform/ModelStore/ModelContainer.h"
#include "Platform/Services/CrashReporter.h"

#include <chrono>
#include <filesystem>
#include <functional>

namespace tw {

// The projects store over its model container. Holds no state between
// operations: each opens its own context and makes a fresh mapper, so any
// number may run at once on the one container. Immutable once made.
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
    };

    ProjectsRepository(ModelContainer modelContainer, MakeMapper makeMapper, std::filesystem::path documentsDirectory,
                       Options options);
    ProjectsRepository(ModelContainer modelContainer, MakeMapper makeMapper, std::filesystem::path documentsDirectory);

    const ModelContainer& modelContainer() const { return modelContainer_; }
    const std::filesystem::path& documentsDirectory() const { return documentsDirectory_; }
    bool isPersistent() const { return isPersistent_; }

    ProjectStoreResult<std::vector<ProjectData>> fetchProjects() const override;
    ProjectStoreResult<void> saveProject(const ProjectData& project) const override;
    ProjectStoreResult<void> saveBatchEdits(const std::vector<ProjectData>& projects) const override;
    ProjectStoreResult<void> storePreviewData(const Bytes& data, const UUID& projectID) const override;
    ProjectStoreResult<void> deleteProject(const ProjectData& project) const override;
    void cleanUpOrphanedFiles() const override;

private:
    void recordError(const ProjectStoreError& error, CrashReporter::UserInfo userInfo = {}) const;

    ModelContainer modelContainer_;
    MakeMapper makeMapper_;
    std::filesystem::path documentsDirectory_;
    bool isPersistent_;
    CrashReporter& crashReporter_;
};

} // namespace tw
