#pragma once

#include "Platform/Media/Asset.h"
#include "Rendering/LutLoader.h"
#include "Stabilization/State/StabilizationState.h"
#include "Video/ExportOptions/VideoQuality.h"
#include "Video/ExportStorageFault.h"
#include "Video/GradedFrameRenderer.h"
#include "Video/ProExport.h"
#include "Video/Trim/TrimRange.h"

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

namespace tw {

// What a standard export reports when it does not finish: the domain and code
// callers show, and the description.
struct StandardExportError {
    enum class Kind { noVideoTrack, cancelled, failed };

    Kind kind = Kind::failed;
    std::string domain;
    int code = 0;
    std::string description;
    // A full disk or a refused write, which the user is told in those words.
    ExportStorageFailure storage;

    static StandardExportError noVideoTrack() { return {Kind::noVideoTrack, "LutLoader", -1, "No video track found"}; }
    static StandardExportError cancelled() { return {Kind::cancelled, "Tintwell.Cancellation", 0, "Cancelled"}; }
};

// Tells a user's cancellation from a failure.
bool isCancellationError(const StandardExportError& error);

struct StandardExportRequest {
    VideoGrade grade;
    VideoQuality quality = VideoQuality::p1080;
    bool wideColor = false; // the caller asks for wide colour (HDR sources always get it)
    bool yCbCr = false;
    StabilizationState stabilization;
    std::optional<TrimRange> trim;
};

// A graded copy of the clip at a quality's preset: the render size is the
// crop's output size fitted to the quality, each frame is graded at that full
// size (no preview budget), and the preset table gives the codec, the frame
// box and the bitrate. Written like a pro export (temporary sibling, renamed
// on success). Cancelled through `stop`. The frames hold the loader weakly;
// on every end, while it is still alive, its progress-monitor task is stopped
// and cleared, its current-export task cleared and its render context's caches
// released.
std::expected<void, StandardExportError> exportStandard(std::weak_ptr<LutLoader> loader, const Asset& asset,
                                                        const std::filesystem::path& outputURL,
                                                        const StandardExportRequest& request, std::stop_token stop,
                                                        const std::function<void(float)>& progress,
                                                        const ProExportEnvironment& environment = {});

} // namespace tw
