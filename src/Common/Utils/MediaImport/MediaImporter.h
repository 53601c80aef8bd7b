#pragma once

#include "Common/Utils/MediaImport/MediaImportOutcome.h"
#include "Common/Utils/MediaImport/VideoPreview.h"
#include "Common/Utils/MediaImport/Records/PendingImport.h"
#include "Persistence/PendingImports/PendingImportStore.h"
#include "Persistence/Projects/ProjectsRepositoryProtocol.h"
#include "Persistence/Records/SharedImage.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/UUID.h"
#include "Platform/Media/Asset.h"

#include <filesystem>
#include <functional>
#include <string_view>
#include <memory>
#include <mutex>
#include <optional>

namespace tw {

class CrashReporter;

// Turns the items parked in the pending-import store into saved projects, one
// at a time: the media file joins Documents under its record's id, the project
// is saved, and only then do the parked file and record go. Every failure of an
// item is a `failed` outcome and the item is discarded; an item cut short waits.
//
// One importer serves the whole app (through MediaImportClient). Its four
// operations block and never overlap: each holds the importer's lock for its
// whole run, so a drain and a probe from another thread cannot hand out the
// same item twice. The preview functions are free of that lock.
class MediaImporter {
public:
    struct Services {
        // Blocks until the launch sweep of orphaned files is done (when one was started).
        std::function<void()> awaitLaunchCleanup;
        // Announces each imported item ("media_imported" with its source and kind).
        std::function<void(std::string_view source, bool isVideo)> reportMediaImported;
        CrashReporter* crashReporter = nullptr;
        std::function<Date()> now;
        std::function<UUID()> makeID;

        // The launch sweep of OrphanCleanupTask, the installed analytics sink,
        // the shared crash reporter, the system clock and random ids.
        static Services live();
    };

    // Photo previews and clip thumbnails fit inside this many pixels.
    static constexpr int kPreviewMaxPixelSize = 800;

    MediaImporter(PendingImportStore store, std::shared_ptr<const ProjectsRepositoryProtocol> projectsRepository,
                  std::filesystem::path documentsDirectory, Services services = Services::live());

    // Whether anything waits. Outside a drain, claims that an interrupted run
    // left behind are released first.
    bool hasPending();
    // Waits for the launch sweep, releases stale claims, sweeps the store and
    // starts a drain.
    void prepareDrain();
    // Imports the oldest item that can be claimed; none once nothing is left,
    // which also ends the drain.
    std::optional<MediaImportOutcome> importNext(bool preparesForEditor);
    // Imports one item the caller has claimed. A photo gets its preview, for the
    // list and the editor alike (the editor reads the photo itself). A clip gets
    // its preview and duration with `preparesForEditor`; without, it is saved
    // bare and completed later with loadVideoPreview.
    MediaImportOutcome importPending(const PendingImport& record, bool preparesForEditor);

    bool isDraining() const;
    const PendingImportStore& store() const { return store_; }

    // A clip's thumbnail and duration; none when it is not playable, has no
    // video track or gives no frame.
    static std::optional<VideoPreview> loadVideoPreview(const std::filesystem::path& url);
    static bool hasPlayableVideo(const Asset& asset);
    static SharedImage videoThumbnail(const Asset& asset);
    // The photo scaled to fit kPreviewMaxPixelSize, upright; none when it does not decode.
    static SharedImage downsampledImage(const std::filesystem::path& url);

private:
    struct Attempt;
    std::expected<ImportedMedia, MediaImportFailure> importMedia(const PendingImport& record, bool preparesForEditor,
                                                                 Attempt& attempt) const;
    std::expected<void, FileError> moveIntoDocuments(const std::filesystem::path& source,
                                                     const std::filesystem::path& destination) const;
    MediaImportOutcome fail(const PendingImport& record, const Attempt& attempt, MediaImportFailure error) const;
    void report(const PendingImport& record, const MediaImportFailure& error) const;

    PendingImportStore store_;
    std::shared_ptr<const ProjectsRepositoryProtocol> projectsRepository_;
    std::filesystem::path documentsDirectory_;
    Services services_;
    mutable std::mutex lock_;
    bool isDraining_ = false;
};

// The name an imported file gets in Documents: the id, a full stop and the
// parked name's extension (the text after its last full stop, empty when it
// has none; the full stop is written either way).
std::string importedMediaFileName(const UUID& id, std::string_view parkedFileName);

} // namespace tw
