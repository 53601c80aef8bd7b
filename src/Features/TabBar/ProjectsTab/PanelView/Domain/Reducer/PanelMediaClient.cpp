#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelMediaClient.h"

#include "Common/Utils/MediaImport/LogDetection/SourceLogDetection.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Services/CrashReporter.h"
#include "Video/CompositionPixelTransfer.h"

#include <memory>
#include <string>

namespace tw {

namespace {

std::expected<SharedImage, MediaError> copyWorkingImage(const ImageGenerator& generator, const MediaTime& time) {
    auto frame = generator.copyImage(time);
    if (!frame) return std::unexpected(frame.error());
    auto pixels = decodeToWorkingSpace(frame->image);
    if (!pixels) return std::unexpected(pixels.error());
    return std::make_shared<const PixelBuffer>(std::move(*pixels));
}

void recordFailure(const StabilizationAnalyzer::Error& error) {
    CrashReporter& reporter = CrashReporter::shared();
    reporter.setCustomValue(kAnalysisContextKey, std::string(kAnalysisContextValue));
    reporter.recordError("StabilizationAnalyzer", error.failure ? static_cast<std::int64_t>(*error.failure) : -1,
                         error.description());
}

} // namespace

PanelMediaClient PanelMediaClient::live() {
    PanelMediaClient client;
    client.copyImage = copyWorkingImage;
    client.detectBaseLog = [](const Asset& asset) { return tw::detectBaseLog(asset); };
    client.analyzeStabilization = [](const Asset& asset, const std::optional<MediaTimeRange>& range,
                                     const std::function<void(double)>& progress,
                                     const std::function<void(StabilizationScanFrame)>& scan, std::stop_token stop) {
        return StabilizationAnalyzer::analyze(asset, range, progress, scan, std::move(stop));
    };
    client.scanFeed = &StabilizationScanFeed::shared();
    client.recordAnalysisFailure = recordFailure;
    return client;
}

} // namespace tw
