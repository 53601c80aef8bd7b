#include "ImportFixtures.h"

#include "ClipFactory.h"
#include "Platform/Image/IO/ImageEncoder.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tw::test {

void writePhoto(const std::filesystem::path& file, int width, int height) {
    PixelBuffer pixels(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float* p = pixels.pixel(x, y);
            p[0] = static_cast<float>(x) / static_cast<float>(width);
            p[1] = static_cast<float>(y) / static_cast<float>(height);
            p[2] = 0.25f;
            p[3] = 1.0f;
        }
    std::filesystem::create_directories(file.parent_path());
    const auto written = file.extension() == ".png" ? writePNG(file, pixels) : writeJPEG(file, pixels);
    ASSERT_TRUE(written) << file;
}

void writeClipFile(const std::filesystem::path& file, int frameCount) {
    std::filesystem::create_directories(file.parent_path());
    ClipSpec recipe;
    recipe.frameCount = frameCount;
    const auto written = writeClip(file, recipe);
    ASSERT_TRUE(written) << written.error().description();
}

void writeJunk(const std::filesystem::path& file) { writeTextFile(file, "this is not a picture or a movie"); }

PendingImport park(const PendingImportStore& store, const std::filesystem::path& staging, const std::string& name,
                   Date createdAt, MediaImportSource source) {
    const auto file = staging / name;
    if (!std::filesystem::exists(file)) {
        const std::string ext = file.extension().string();
        if (ext == ".mov" || ext == ".mp4") writeClipFile(file);
        else writePhoto(file);
    }
    auto parked = store.enqueue(file, source, std::nullopt, createdAt);
    EXPECT_TRUE(parked) << name;
    return parked ? *parked : PendingImport{};
}

std::vector<std::string> fileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

ProjectStoreResult<std::vector<ProjectData>> RecordingProjectsRepository::fetchProjects() const { return saved(); }

ProjectStoreResult<void> RecordingProjectsRepository::saveProject(const ProjectData& project) const {
    if (failsSaves_) return std::unexpected(ProjectStoreError(ProjectPersistenceError::imageEncodingFailed));
    std::lock_guard guard(mutex_);
    saved_.push_back(project);
    return {};
}

std::vector<ProjectData> RecordingProjectsRepository::saved() const {
    std::lock_guard guard(mutex_);
    return saved_;
}

} // namespace tw::test
