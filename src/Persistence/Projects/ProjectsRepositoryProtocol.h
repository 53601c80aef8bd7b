#pragma once

#include "Persistence/Projects/ProjectStoreError.h"
#include "Persistence/Records/ProjectData.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/UUID.h"

#include <vector>

namespace tw {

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
