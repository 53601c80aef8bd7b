#pragma once

#include "Common/Utils/MediaImport/FilesImportEnvironment.h"
#include "Common/Utils/MediaImport/FilesImportError.h"

#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>

namespace tw {

// Copies a file picked in the file browser into the pending-import store,
// where the media importer later turns it into a project. The copy is made
// in a working folder of its own ("FilesImport/<uuid>" in the temporary
// area), which goes after the hand-over, after any failure and after a
// cancel; whatever a crash leaves there goes at the next launch.
//
// Everything runs on the caller's thread, which blocks; the caller's stop
// token cancels, also in the middle of the copy.
class FilesImporter {
public:
    // Set from any thread by the stop callback, read between copied chunks.
    using CancelFlag = std::atomic<bool>;
    using OnStart = std::function<void(bool isICloud, std::optional<std::int64_t> fileSize)>;
    using OnProgress = std::function<void(double fraction)>;

    static constexpr const char* kWorkingFolderName = "FilesImport";
    // The shortest time between two progress reports.
    static constexpr std::chrono::milliseconds kProgressInterval{250};

    // `onStart` is called once before anything is copied. Progress reports
    // come on this thread, in order, at most every kProgressInterval.
    static std::expected<void, FilesImportFailure> importIntoPendingStore(
        const std::filesystem::path& url, const OnStart& onStart, const OnProgress& onProgress, std::stop_token stop,
        const FilesImportEnvironment& environment = FilesImportEnvironment::live());

    // Runs `body` on the file with the stop token wired to the cancel flag.
    // The desktop has no file coordination: a file in a synced folder is read
    // as the file system presents it.
    static std::expected<void, FilesImportFailure> coordinatedRead(
        const std::filesystem::path& url, CancelFlag& cancellation, std::stop_token stop,
        const std::function<std::expected<void, FilesImportFailure>(const std::filesystem::path&)>& body);

    // A copy-on-write clone when the file system can make one (no progress,
    // no space needed); otherwise a byte copy after the free-space test, which
    // quits when the flag is set. A partial destination never stays.
    static std::expected<void, FilesImportFailure> copyFile(const std::filesystem::path& from,
                                                            const std::filesystem::path& to, const CancelFlag& cancellation,
                                                            const OnProgress& progress,
                                                            const FilesImportEnvironment& environment);

    // Whether the file lies on the volume of the working copies; false when
    // either cannot be told.
    static bool isOnTemporaryVolume(const std::filesystem::path& url, const FilesImportEnvironment& environment);
    static std::optional<std::uint64_t> temporaryVolume(const FilesImportEnvironment& environment);

    // Whether the file system of `folder` makes copy-on-write clones: a trial
    // clone of a small file made there, which leaves nothing behind. False when
    // the folder cannot be made or written.
    static bool probeClone(const std::filesystem::path& folder);

    // Removes the working folder with everything in it; failures are ignored.
    static void removeTemporaryCopies(const FilesImportEnvironment& environment = FilesImportEnvironment::live());
};

} // namespace tw
