#pragma once

#include "Common/Utils/MediaImport/LogDetection/LogDetectionError.h"
#include "Persistence/Records/SharedImage.h"
#include "Platform/Foundation/MediaTime.h"
#include "Platform/Foundation/MediaTimeRange.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/ImageGenerator.h"
#include "Platform/Media/MediaError.h"
#include "Rendering/CurrentBaseLog.h"
#include "Stabilization/StabilizationAnalyzer.h"
#include "Stabilization/StabilizationScanFeed.h"

#include <expected>
#include <functional>
#include <optional>
#include <stop_token>
#include <string_view>

namespace tw {

// The crash reporter's custom key and value that mark a failed analysis.
inline constexpr std::string_view kAnalysisContextKey = "context";
inline constexpr std::string_view kAnalysisContextValue = "stabilization_analysis";

// The media services the panel's analysis effects reach: frame grabbing, the
// camera-log detector, the motion analyser with its scan feed, and the crash
// reporter's record of a failed analysis. A record of closures, so a test
// swaps in a fake analyser instead of running a long real analysis.
struct PanelMediaClient {
    using Analyze = std::function<StabilizationAnalyzer::Result(
        const Asset&, const std::optional<MediaTimeRange>&, const std::function<void(double)>& progress,
        const std::function<void(StabilizationScanFrame)>& scan, std::stop_token)>;

    // The generator's frame at a time, in the working space; blocks.
    std::function<std::expected<SharedImage, MediaError>(const ImageGenerator&, const MediaTime&)> copyImage;
    // The clip's camera log profile; blocks while it reads the file.
    std::function<std::expected<CurrentBaseLog, LogDetectionError>(const Asset&)> detectBaseLog;
    Analyze analyzeStabilization;
    // Where the scan overlay reads the analysed frames from; never null.
    StabilizationScanFeed* scanFeed = nullptr;
    // Records an analysis that ended with an error other than a cancellation.
    std::function<void(const StabilizationAnalyzer::Error&)> recordAnalysisFailure;

    static PanelMediaClient live();
};

// The `panelMediaClient` dependency. No test value: a test says which media it means.
struct PanelMediaClientKey {
    using Value = PanelMediaClient;
    static constexpr std::string_view name = "panelMediaClient";
    static Value liveValue() { return PanelMediaClient::live(); }
};

} // namespace tw
