#pragma once

// A projects store that answers what the test sets and remembers what it was asked.

#include "Persistence/Projects/ProjectsRepositoryProtocol.h"

#include <mutex>
#include <optional>
#include <vector>

namespace tw::test {

class RecordingProjectsRepository final : public ProjectsRepositoryProtocol {
public:
    std::optional<ProjectStoreError> failure; // every operation fails with it when set
    std::vector<ProjectData> stored;
    std::vector<UUID> unreadable; // records the listing names but cannot read

    ProjectStoreResult<std::vector<ProjectData>> fetchProjects() const override {
        if (failure) return std::unexpected(*failure);
        return stored;
    }
    ProjectStoreResult<ProjectsListing> fetchListing(bool) const override {
        if (failure) return std::unexpected(*failure);
        return ProjectsListing{stored, unreadable};
    }
    ProjectStoreResult<void> saveProject(const ProjectData& project) const override {
        return record(saves, project);
    }
    ProjectStoreResult<void> saveBatchEdits(const std::vector<ProjectData>& projects) const override {
        for (const auto& p : projects) (void)record(batchEdits, p);
        return failed();
    }
    ProjectStoreResult<void> storePreviewData(const Bytes& data, const UUID& id) const override {
        std::scoped_lock guard(lock);
        previews.emplace_back(id, data);
        return failed();
    }
    ProjectStoreResult<void> deleteProject(const ProjectData& project) const override {
        return record(deletes, project);
    }
    void cleanUpOrphanedFiles() const override {}

    std::vector<ProjectData> saved() const { return copy(saves); }
    std::vector<ProjectData> batchEdited() const { return copy(batchEdits); }
    std::vector<ProjectData> deleted() const { return copy(deletes); }
    std::vector<std::pair<UUID, Bytes>> storedPreviews() const {
        std::scoped_lock guard(lock);
        return previews;
    }

private:
    ProjectStoreResult<void> failed() const {
        if (failure) return std::unexpected(*failure);
        return {};
    }
    ProjectStoreResult<void> record(std::vector<ProjectData>& into, const ProjectData& project) const {
        std::scoped_lock guard(lock);
        into.push_back(project);
        return failed();
    }
    std::vector<ProjectData> copy(const std::vector<ProjectData>& from) const {
        std::scoped_lock guard(lock);
        return from;
    }

    mutable std::mutex lock;
    mutable std::vector<ProjectData> saves, batchEdits, deletes;
    mutable std::vector<std::pair<UUID, Bytes>> previews;
};

} // namespace tw::test
