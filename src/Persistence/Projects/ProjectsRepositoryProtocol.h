#pragma once

#include "Persistence/Projects/ProjectStoreError.h"
#include "Persistence/Records/ProjectData.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/UUID.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace tw {

// The projects a fetch could read, and the ids of the records it could not:
// those stay in the store as they are, and still count as projects wherever
// the rest of the app keeps ids (a batch keeps its damaged members).
struct ProjectsListing {
    std::vector<ProjectData> projects;
    std::vector<UUID> unreadableIDs;
};

// The files a stored record names for a project's two stills, each when it is
// on disk; a listed project can name them in place of their decoded pixels.
struct StoredStillFiles {
    std::optional<std::filesystem::path> original;
    std::optional<std::filesystem::path> resized;
};

// The app's store of projects as features reach it. Every operation blocks
// until it is done and may be called from any thread at the same time as any
// other; features call it from an effect's body, never from a reducer.
class ProjectsRepositoryProtocol {
public:
    virtual ~ProjectsRepositoryProtocol() = default;

    // Every readable project, newest created first.
    virtual ProjectStoreResult<std::vector<ProjectData>> fetchProjects() const = 0;
    // The same list sooner: each project's preview left unread, its file in
    // `unreadPreview`, for the caller to read on demand (readListPreview).
    virtual ProjectStoreResult<std::vector<ProjectData>> fetchProjectsLeavingPreviewsUnread() const {
        return fetchProjects();
    }
    // The same lists with the ids of the records that could not be read.
    virtual ProjectStoreResult<ProjectsListing> fetchListing(bool readsPreviews) const {
        auto projects = readsPreviews ? fetchProjects() : fetchProjectsLeavingPreviewsUnread();
        if (!projects) return std::unexpected(projects.error());
        return ProjectsListing{std::move(*projects), {}};
    }
    // Set when the store is out of use for the whole run (it could not be
    // opened or cannot be written); every operation then fails with it.
    virtual std::optional<ProjectLibraryProblem> libraryProblem() const { return std::nullopt; }
    // The still files the project's stored record names; none for a project
    // not stored, or a store that keeps no files.
    virtual std::optional<StoredStillFiles> storedStillFiles(const UUID&) const { return std::nullopt; }
    // Stores the project as a new record, or over the record with its id.
    virtual ProjectStoreResult<void> saveProject(const ProjectData& project) const = 0;
    // Writes each project's look into its existing record; projects without a
    // record are not added.
    virtual ProjectStoreResult<void> saveBatchEdits(const std::vector<ProjectData>& projects) const = 0;
    // Makes ready-encoded JPEG bytes the project's preview; an id without a
    // record is not an error.
    virtual ProjectStoreResult<void> storePreviewData(const Bytes& data, const UUID& projectID) const = 0;
    // Removes the project's record and then its files; an id without a record
    // is not an error.
    virtual ProjectStoreResult<void> deleteProject(const ProjectData& project) const = 0;
    // Removes media files in Documents that no record names. Never fails.
    virtual void cleanUpOrphanedFiles() const = 0;
};

} // namespace tw
