/*
 * Runs a standard export as a pro export with a fixed output. The first video track's upright
 * size, crop, frame rate and HDR state choose a preset, whose codec, size and bitrate are put into
 * a pro request. The stop token is bridged to the pro export's handle, and its failure is
 * translated into the standard error type. A scope guard resets the loader's export state on each
 * way out.
 */
#include "Video/StandardExport.h"

#include "Video/ExportOptions/ExportOptionRules.h"
#include "Video/StandardExportPreset.h"
#include "Video/VideoExportColorMetadataLoading.h"

#include <mutex>

namespace tw {

namespace {

// Three codes map to fixed errors. The rest keep their numeric code under one domain, described by
// the underlying cause if there is one, then by the error's own text, then by a generic sentence.
// Only this last path passes on a storage failure.
StandardExportError fromProExport(const ProExportFailure& failure) {
    switch (failure.error.code) {
    case ProExportError::Code::noVideoTrack: return StandardExportError::noVideoTrack();
    case ProExportError::Code::cancelled: return StandardExportError::cancelled();
    case ProExportError::Code::loaderReleased:
        return {StandardExportError::Kind::failed, "LutLoader", 0, "Export loader lost in composition"};
    default: break;
    }
    std::string description = failure.cause ? failure.cause->description()
                                            : failure.error.errorDescription().value_or("The export failed");
    return {StandardExportError::Kind::failed, "Tintwell.Export", static_cast<int>(failure.error.code),
            std::move(description), storageFailure(failure)};
}

StandardExportOutput plannedOutput(const AssetTrack& track, const StandardExportRequest& request, bool isHDR,
                                   ExportEncoderProbe& encoders) {
    const MediaSize upright = track.uprightSize();
    // The crop is applied to the upright size, so width and height are already those of the
    // picture as shown.
    const Size2D cropped = request.grade.crop.outputSize({upright.width, upright.height});
    // A track that reports no usable frame rate is planned as 30 frames per second.
    const std::int64_t fps = ExportOptionRules::roundedFrameRate(track.nominalFrameRate > 0 ? track.nominalFrameRate : 30);
    return StandardExportPreset::output(request.quality, {cropped.width, cropped.height}, fps, isHDR,
                                        request.wideColor, encoders.sizeRules());
}

// Leaves the loader ready for the next export however this one ends.
class ExportSlotsRelease {
public:
    explicit ExportSlotsRelease(std::weak_ptr<LutLoader> loader) : loader_(std::move(loader)) {}
    ~ExportSlotsRelease() {
        // Holding the loader weakly means the guard does not prolong its life; if it is gone,
        // there is nothing to reset.
        const auto loader = loader_.lock();
        if (!loader) return;
        if (const auto monitor = loader->progressMonitorTask.take()) monitor->request_stop();
        loader->currentExportTask.reset();
        loader->sharedContext()->purgeCaches();
    }
    ExportSlotsRelease(const ExportSlotsRelease&) = delete;
    ExportSlotsRelease& operator=(const ExportSlotsRelease&) = delete;

private:
    std::weak_ptr<LutLoader> loader_;
};

} // namespace

bool isCancellationError(const StandardExportError& error) { return error.kind == StandardExportError::Kind::cancelled; }

std::expected<void, StandardExportError> exportStandard(std::weak_ptr<LutLoader> loader, const Asset& asset,
                                                        const std::filesystem::path& outputURL,
                                                        const StandardExportRequest& request, std::stop_token stop,
                                                        const std::function<void(float)>& progress,
                                                        const ProExportEnvironment& environment) {
    // Declared before everything else so that it is destroyed last, after the stop callback and
    // the handle, and so that the return for a missing video track also resets the loader.
    const ExportSlotsRelease release(loader);
    const auto videoTracks = asset.tracks(MediaType::video);
    if (videoTracks.empty()) return std::unexpected(StandardExportError::noVideoTrack());
    const AssetTrack& track = videoTracks.front();
    const bool isHDR = loadVideoExportColorMetadata(track).isHDR();
    ExportEncoderProbe& encoders = environment.encoders ? *environment.encoders : ExportEncoderProbe::shared();
    const StandardExportOutput preset = plannedOutput(track, request, isHDR, encoders);

    ProExportRequest pro;
    pro.grade = request.grade;
    pro.trim = request.trim;
    pro.stabilization = request.stabilization;
    pro.settings.codec = preset.codec;
    pro.settings.resolution = request.quality;
    pro.settings.followsSuggested = false;
    pro.optimizeForNetwork = true;
    // Carries the preset's size and bitrate into the pro export, while the codec travels in the
    // settings above.
    pro.fixedOutput = ProExportFixedOutput{preset.size, preset.bitrate};

    auto handle = std::make_shared<ProExportHandle>();
    // If stop was already requested, the callback runs right here and the handle is cancelled
    // before exportPro starts. Otherwise it runs on the thread that requests the stop. Its
    // destructor unregisters it, so later stop requests do not reach this handle.
    std::stop_callback onStop(stop, [handle] { handle->cancel(); });
    auto result =
        exportPro(std::weak_ptr<const LutLoader>(loader), asset, outputURL, pro, handle, progress, environment);
    if (!result) return std::unexpected(fromProExport(result.error()));
    return {};
}

} // namespace tw
