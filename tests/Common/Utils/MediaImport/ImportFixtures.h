#pragma once

#include "Common/Utils/MediaImport/Records/PendingImport.h"
#include "Persistence/PendingImports/PendingImportStore.h"
#include "Persistence/Projects/ProjectsRepositoryProtocol.h"
#include "Persistence/Records/ProjectData.h"
#include "Platform/Foundation/Date.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tw::test {

// A photo of a left-to-right ramp, written with the image layer (.jpg or .png by extension).
void writePhoto(const std::filesystem::path& file, int width = 96, int height = 64);
// A short h264 clip of the clip factory's numbered frames.
void writeClipFile(const std::filesystem::path& file, int frameCount = 10);
// Bytes that are no media at all, under any name.
void writeJunk(const std::filesystem::path& file);

// Writes `name` in `staging` and parks it in the store.
PendingImport park(const PendingImportStore& store, const std::filesystem::path& staging, const std::string& name,
                   Date createdAt, MediaImportSource source = MediaImportSource::shareSheet);

std::vector<std::string> fileNames(const std::filesystem::path& folder);

// Keeps what it is given, or refuses every save.
class RecordingProjectsRepository : public ProjectsRepositoryProtocol {
public:
    explicit RecordingProjectsRepository(bool failsSaves = false) : failsSaves_(failsSaves) {}

    ProjectStoreResult<std::vector<ProjectData>> fetchProjects() const override;
    ProjectStoreResult<void> saveProject(const ProjectData& project) const override;
    ProjectStoreResult<void> saveBatchEdits(const std::vector<ProjectData>&) const override { return {}; }
    ProjectStoreResult<void> storePreviewData(const Bytes&, const UUID&) const override { return {}; }
    ProjectStoreResult<void> deleteProject(const ProjectData&) const override { return {}; }
    void cleanUpOrphanedFiles() const override {}

    std::vector<ProjectData> saved() const;

private:
    bool failsSaves_;
    mutable std::mutex mutex_;
    mutable std::vector<ProjectData> saved_;
};

} // namespace tw::test
