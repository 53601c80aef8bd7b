#pragma once

#include "Common/Utils/MediaImport/FilesImportError.h"
#include "Common/Utils/MediaImport/FilesImporter.h"
#include "Common/Utils/MediaImport/ImportedClipPreparer.h"
#include "Common/Utils/MediaImport/LargeCopy.h"
#include "Persistence/Records/ProjectData.h"
#include "Persistence/Records/SharedImage.h"
#include "Rendering/CurrentBaseLog.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string_view>
#include <vector>

namespace tw {

// What the batch import and the import from files need of the machine and of
// the media code: free space, clip preparation, thumbnails, the copy into the
// pending-import store, and keeping the machine awake while files copy. The
// `importFlow` dependency (the client is its own key). Every closure may block
// and is called from effect threads.
struct ImportFlowClient {
    using BackgroundTaskID = std::int64_t;
    static constexpr BackgroundTaskID kInvalidBackgroundTask = 0;

    // Free bytes of the volume imports go to; none when it cannot be read.
    std::function<std::optional<std::int64_t>()> freeDiskSpace;
    // The shared free-space test for a copy of that many bytes (reserve included).
    std::function<bool(std::int64_t bytes)> hasRoomForCopy;
    std::function<std::optional<ImportedClipPreparer::PreparedVideo>(const ProjectData&, std::optional<CurrentBaseLog>)>
        prepareVideo;
    // An imported photo's list preview, upright, at most 800 pixels on its longer side.
    std::function<SharedImage(const std::filesystem::path&)> importThumbnail;
    std::function<std::vector<LargeCopy>(const std::vector<std::filesystem::path>&)> largeCopies;
    std::function<std::expected<void, FilesImportFailure>(const std::filesystem::path&, const FilesImporter::OnStart&,
                                                          const FilesImporter::OnProgress&, std::stop_token)>
        importIntoPendingStore;
    std::function<void(bool disabled)> setIdleTimerDisabled;
    // The desktop grants no background time: the stand-in hands out no task.
    std::function<BackgroundTaskID(std::string_view name, std::function<void()> expired)> beginBackgroundTask;
    std::function<void(BackgroundTaskID)> endBackgroundTask;

    // The Documents volume, the clip preparer, the media importer's preview,
    // the files importer, and no-ops for the screen saver and background time.
    static ImportFlowClient live();
    // No free-space figure, room for everything, nothing prepared, no
    // thumbnail, no large copy; every copy fails; the machine stays as it is.
    static ImportFlowClient inert();

    using Value = ImportFlowClient;
    static constexpr std::string_view name = "importFlow";
    static Value liveValue() { return live(); }
    static Value testValue() { return inert(); }
};

} // namespace tw
