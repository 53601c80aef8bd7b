#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoEditorClient.h"

#include "App/Analytics/Analytics.h"
#include "Platform/Media/ImageGenerator.h"
#include "Platform/Media/VideoCompositionFrameComposer.h"
#include "Platform/Photos/PhotoLibrary.h"
#include "Video/CompositionPixelTransfer.h"
#include "Video/ExportEncoderProbe.h"
#include "Video/StandardExportPreset.h"
#include "Video/VideoFrameSnapperLoading.h"

#include <cstdio>

namespace tw {

namespace {

// The frame at `time` exactly, graded by the composition when one is given,
// in the working space.
std::expected<PixelBuffer, MediaError> stillAt(const Asset& asset, const MediaTime& time,
                                               const VideoEditorClient::Composition& composition, double maxSide) {
    ImageGenerator generator(asset);
    generator.requestedTimeToleranceBefore = MediaTime::zero;
    generator.requestedTimeToleranceAfter = MediaTime::zero;
    std::shared_ptr<VideoCompositionFrameComposer> composer;
    if (composition) {
        auto made = VideoCompositionFrameComposer::make(asset, *composition);
        if (!made) return std::unexpected(made.error());
        composer = *made;
        generator.pixelFormat = composer->sourcePixelFormat();
    } else {
        generator.appliesPreferredTrackTransform = true;
        generator.maximumSize = MediaSize{maxSide, maxSide};
    }
    auto frame = generator.copyImage(time);
    if (!frame) return std::unexpected(frame.error());
    if (!composer) return decodeToWorkingSpace(frame->image);
    auto composed = composer->compose(std::move(frame->image), time);
    if (!composed) return std::unexpected(composed.error());
    return decodeToWorkingSpace(*composed);
}

std::optional<ColorHistogram> histogramOf(const MediaPixelBuffer& frame) {
    auto pixels = decodeToWorkingSpace(frame);
    if (!pixels) return std::nullopt;
    return ColorHistogram::make(*pixels, 340);
}

} // namespace

VideoEditorClient VideoEditorClient::live() {
    VideoEditorClient client;
    client.loadDuration = [](const Asset& asset) -> std::optional<MediaTime> {
        const MediaTime duration = asset.duration();
        if (!duration.isNumeric()) return std::nullopt;
        return duration;
    };
    client.makeSnapper = [](const Asset& asset, const MediaTime& duration) {
        return makeVideoFrameSnapper(asset, duration);
    };
    client.availableQualities = [](const Asset& asset) {
        return exportSessionQualities(asset, ExportEncoderProbe::shared());
    };
    client.qualitiesForSize = [](VideoSize size) {
        return ExportEncoderProbe::shared().sizeRules().available(size, true);
    };
    client.videoDisplaySize = [](const Asset& asset) -> std::optional<VideoSize> {
        const auto tracks = asset.tracks(MediaType::video);
        if (tracks.empty()) return std::nullopt;
        const MediaSize shown = tracks.front().preferredTransform.applyToSize(tracks.front().naturalSize);
        return VideoSize{shown.width, shown.height};
    };
    client.frameHistogram = histogramOf;
    client.stillHistogram = [](const Asset& asset, Composition composition,
                               const MediaTime& time) -> std::optional<ColorHistogram> {
        auto still = stillAt(asset, time, composition, 0);
        if (!still) return std::nullopt;
        return ColorHistogram::make(*still, 340);
    };
    client.captureFrame = [](const Asset& asset, const MediaTime& time, Composition composition) -> SharedImage {
        auto still = stillAt(asset, time, composition, 720);
        if (!still) {
            std::fprintf(stderr, "❌ Failed to capture video frame: %s\n", still.error().description().c_str());
            return nullptr;
        }
        return std::make_shared<const PixelBuffer>(std::move(*still));
    };
    client.requestAddAuthorization = [] {
        const auto status = PhotoLibrary::shared().requestAuthorization(PhotoAccessLevel::addOnly);
        return status == PhotoAuthorizationStatus::authorized || status == PhotoAuthorizationStatus::limited;
    };
    // The engine's encoder probe keeps its first answer for the process; a
    // restart of the desktop's media services does not change the encoders.
    client.resetCapabilityCache = [] {};
    client.reportSaveTapped = [](const VideoSaveTappedEvent& event) {
        Analytics::report(Analytics::saveTapped{event.isVideo, event.logUsed, event.baseLog, event.filterData, event.effects,
                                                event.adjustments, event.exportSettings},
                          {AnalyticsServiceType::firebase, AnalyticsServiceType::amplitude});
    };
    // The desktop has no media-services reset to observe.
    client.observeMediaServicesReset = [](std::function<void()>) { return std::function<void()>([] {}); };
    return client;
}

} // namespace tw
