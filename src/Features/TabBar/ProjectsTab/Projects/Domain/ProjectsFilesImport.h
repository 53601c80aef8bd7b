#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducer.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <span>
#include <vector>

namespace tw {

// The import of photos and videos picked in the file browser: the picked
// files are ordered by name and capped per kind, large copies are confirmed
// first, then the files are copied one after another into the pending-import
// store, whose drain (the root feature's, on `copyFinished`) makes them projects.
// ProjectsReducer::FilesImport.
struct ProjectsFilesImport {
    static constexpr std::size_t kMaxPickedVideos = 20;
    static constexpr std::size_t kMaxPickedPhotos = 100;
    static constexpr std::chrono::milliseconds kSlowDelay{500};
    static constexpr const char* kBackgroundTaskName = "FilesImport";

    struct LimitedFiles {
        std::vector<std::filesystem::path> kept;
        int skippedVideos = 0;
        int skippedPhotos = 0;
    };

    static Effect<ProjectsReducer::Action> reduce(ProjectsReducer::State& state, const FilesImportAction& action);
    // Ends the import on `copyFinished`: its tally waits in `pendingImportFailures` for the drain.
    static Effect<ProjectsReducer::Action> finish(ProjectsReducer::State& state);

    // Sorted by name; the videos past the first 20 and the photos past the
    // first 100 are counted, not kept. Files of any other kind are kept (they
    // fail later as unsupported).
    static LimitedFiles limitPickedFiles(std::span<const std::filesystem::path> urls);
    // A stable sort by file name as a file browser orders them: letter case
    // aside, and runs of digits by their value ("IMG_2" before "IMG_10").
    static std::vector<std::filesystem::path> sortByFileName(std::span<const std::filesystem::path> urls);
    static bool fileNameOrderedBefore(const std::filesystem::path& a, const std::filesystem::path& b);

    // largeCopiesFound with the large copies among the files.
    static Effect<ProjectsReducer::Action> scanLargeCopies(std::vector<std::filesystem::path> files);
    // fileStarted, fileProgress... or fileFailed for each file in turn (under
    // filesImportWork), then copyFinished even after a cancel; the machine is
    // kept awake for the whole copy.
    static Effect<ProjectsReducer::Action> copyFiles(std::vector<std::filesystem::path> files);
    // slow after half a second; under filesImportSlow.
    static Effect<ProjectsReducer::Action> slowTimer();
};

namespace projects_cases {
Effect<ProjectsReducer::Action> handle(ProjectsReducer::State& state, const ProjectsActions::filesImport& action);
} // namespace projects_cases

} // namespace tw
