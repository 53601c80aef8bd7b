#pragma once

#include "Common/Utils/MediaImport/PendingOriginalVideoImport.h"
#include "Rendering/CurrentBaseLog.h"
#include "Video/VideoState.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace tw {

// The result of importing one video picked from the library.
struct VideoImportResult {
    // The video is ready; the log profile of the full-quality original when one was examined.
    struct videoState {
        VideoState state;
        std::optional<CurrentBaseLog> appleLogFromOriginal;
    };
    // The original must be downloaded first; the user is asked.
    struct promptOriginalDownload {
        PendingOriginalVideoImport pending;
    };
    // The picker's own transfer stood in for the original; `reason` is the
    // short code saying why, `fileSize` the original's size when known.
    struct pickerFallback {
        VideoState state;
        std::string reason;
        std::optional<std::int64_t> fileSize;
    };

    std::variant<videoState, promptOriginalDownload, pickerFallback> value;
};

} // namespace tw
