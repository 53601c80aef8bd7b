#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportClient.h"

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportLooks.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/PhotoExportRender.h"
#include "Platform/Image/IO/ImageDecoder.h"
#include "Platform/Media/Asset.h"
#include "Platform/Services/CrashReporter.h"
#include "UI/Core/ImageOrientation.h"
#include "Video/ExportOptions/ExportOptionRules.h"
#include "Video/ProExportSourceProbe.h"

#include <atomic>

namespace tw {

namespace {

std::optional<ProExportSource> liveProbe(const ProjectData& project) {
    if (!project.type.isVideo()) return std::nullopt;
    auto asset = Asset::open(project.type.url());
    if (!asset) return std::nullopt;
    return probeProExportSourceWarmingEncoders(*asset, project.trim, project.crop, ExportEncoderProbe::shared());
}

std::expected<BitmapImage, BatchExportError> liveRenderPhoto(const ProjectData& project, LutLoader& loader) {
    if (project.type.isVideo()) return std::unexpected(BatchExportError::unreadable());
    auto decoded = decodeImage(project.type.url());
    if (!decoded || decoded->pixels.width <= 0 || decoded->pixels.height <= 0)
        return std::unexpected(BatchExportError::unreadable());
    // The decoder turns the pixels upright.
    auto source = decodedPhotoRenderSource(std::move(decoded->pixels));
    if (!source) return std::unexpected(BatchExportError::unreadable());
    PhotoExportInput input{.loader = &loader,
                           .source = std::move(*source),
                           .look = batch_export::findLook(project.filterDataName),
                           .edits = project.editCollection,
                           .baseLog = project.baseLog,
                           .curves = project.curves,
                           .hsl = project.hslAdjustments,
                           .wheels = project.colorWheels,
                           .masks = assignMissingMaskLabels(project.masks),
                           .crop = project.crop,
                           .intensity = project.filterIntensity,
                           .fallback = {},
                           .scale = 1.0};
    BitmapImage rendered = renderPhotoExport(input);
    if (rendered.isNull()) return std::unexpected(BatchExportError::renderFailed());
    return rendered;
}

std::optional<BatchSaveError> liveSaveVideo(const std::filesystem::path& file) {
    auto saved = VideoSaver().save(file, true);
    if (!saved) return saved.error();
    return std::nullopt;
}

std::optional<BatchSaveError> liveSavePhoto(const BitmapImage& image, const std::optional<std::filesystem::path>& source) {
    if (image.isNull()) return ImageSaverError{ImageSaverError::Code::libraryChangeFailed, std::nullopt};
    auto saved = ImageSaver().save({image.pixels, exifOrientation(image.orientation)}, source);
    if (!saved) return saved.error();
    return std::nullopt;
}

BatchExportClient::BackgroundTaskID beginDesktopTask(std::string_view, const std::function<void()>&) {
    // The desktop never suspends the program, so a task is only a token.
    static std::atomic<BatchExportClient::BackgroundTaskID> next{1};
    return next++;
}

} // namespace

BatchExportClient BatchExportClient::live() {
    ExportClient exporter = ExportClient::live();
    auto authorize = exporter.requestAddAuthorization;
    return {.freeDiskSpace = [] { return ExportOptionRules::freeDiskSpace(); },
            .probe = liveProbe,
            .requestAddAuthorization = std::move(authorize),
            .thermalState = [] { return ThermalState::nominal; },
            .isApplicationActive = [] { return true; },
            .setIdleTimerDisabled = [](bool) {},
            .beginBackgroundTask = beginDesktopTask,
            .endBackgroundTask = [](BackgroundTaskID) {},
            .recordFailure =
                [](const std::string& domain, std::int64_t code, const std::string& message) {
                    CrashReporter::shared().recordError(domain, code, message, {{"operation", "batch_export"}});
                },
            .renderPhoto = liveRenderPhoto,
            .exporter = std::move(exporter),
            .saveVideo = liveSaveVideo,
            .savePhoto = liveSavePhoto};
}

} // namespace tw
