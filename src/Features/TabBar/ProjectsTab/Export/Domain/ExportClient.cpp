#include "Features/TabBar/ProjectsTab/Export/Domain/ExportClient.h"

#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Dependencies/FileWritesKey.h"
#include "Platform/Foundation/AppPaths.h"
#include "Platform/Foundation/ProcessHeap.h"
#include "Platform/Media/Asset.h"
#include "Platform/Photos/PhotoLibrary.h"
#include "UI/Core/ImageOrientation.h"
#include "Video/ImageSaver.h"
#include "Video/ProExport.h"
#include "Video/StandardExport.h"
#include "Video/VideoSaver.h"

namespace tw {

namespace {

ExportError fromMedia(const MediaError& error) {
    return {"Tintwell.Media", static_cast<std::int64_t>(error.code), error.description(), false};
}

ExportError fromStandard(const StandardExportError& error) {
    return {error.domain, error.code, error.description, isCancellationError(error), error.storage};
}

ExportError fromPro(const ProExportFailure& failure) {
    const bool cancelled = failure.error.code == ProExportError::Code::cancelled;
    std::string description = failure.cause ? failure.cause->description()
                                            : failure.error.errorDescription().value_or("The export failed");
    return {"Tintwell.ProExport", static_cast<std::int64_t>(failure.error.code), std::move(description), cancelled,
            storageFailure(failure)};
}

// The folder's refusal keeps its cause, so the user hears why the save failed.
template <class SaverError>
ExportError fromSaver(std::string domain, const SaverError& error) {
    ExportError failed{std::move(domain), static_cast<std::int64_t>(error.code), error.description(), false};
    if (!error.libraryError) return failed;
    if (error.libraryError->isOutOfSpace()) failed.storage.fault = ExportStorageFault::noSpace;
    else if (error.libraryError->isFolderNotWritable()) failed.storage.fault = ExportStorageFault::notWritable;
    return failed;
}

// The render writes its movie through the current dependencies' file writes.
ProExportEnvironment writing() {
    ProExportEnvironment environment;
    environment.writes = dependency<FileWritesKey>();
    return environment;
}

std::optional<ExportError> renderStandard(const VideoRenderJob& job, std::stop_token stop,
                                          const ExportClient::Progress& progress) {
    auto asset = Asset::open(job.sourceURL);
    if (!asset) return fromMedia(asset.error());
    const StandardExportRequest request{.grade = job.grade, .quality = job.quality,
                                        .stabilization = job.stabilization, .trim = job.trim};
    auto done = exportStandard(job.loader, *asset, job.outputURL, request, std::move(stop), progress, writing());
    if (!done) return fromStandard(done.error());
    return std::nullopt;
}

std::optional<ExportError> renderPro(const VideoRenderJob& job, const ProExportSettings& settings,
                                     const std::shared_ptr<ProExportHandle>& handle,
                                     const ExportClient::Progress& progress) {
    auto asset = Asset::open(job.sourceURL);
    if (!asset) return fromMedia(asset.error());
    const ProExportRequest request{.grade = job.grade, .trim = job.trim, .stabilization = job.stabilization,
                                   .settings = settings, .optimizeForNetwork = true};
    auto done = exportPro(job.loader, *asset, job.outputURL, request, handle, progress, writing());
    if (!done) return fromPro(done.error());
    return std::nullopt;
}

// A render's decoders, encoders and frames are all gone when it returns; the
// heap then hands back the pages they left free, so an idle program after
// an export is about the size it was before.
std::optional<ExportError> liveRenderStandard(const VideoRenderJob& job, std::stop_token stop,
                                              const ExportClient::Progress& progress) {
    auto error = renderStandard(job, std::move(stop), progress);
    ProcessHeap::releaseFreePages();
    return error;
}

std::optional<ExportError> liveRenderPro(const VideoRenderJob& job, const ProExportSettings& settings,
                                         const std::shared_ptr<ProExportHandle>& handle,
                                         const ExportClient::Progress& progress) {
    auto error = renderPro(job, settings, handle, progress);
    ProcessHeap::releaseFreePages();
    return error;
}

std::optional<ExportError> liveSavePhoto(const BitmapImage& image, const std::optional<std::filesystem::path>& source) {
    if (image.isNull()) return ExportError{"ImageSaver", -1, "The photo has no pixels", false};
    const OrientedImage oriented{image.pixels, exifOrientation(image.orientation)};
    auto saved = ImageSaver().save(oriented, source);
    if (!saved) return fromSaver("ImageSaver", saved.error());
    return std::nullopt;
}

std::optional<ExportError> liveSaveVideo(const std::filesystem::path& file) {
    auto saved = VideoSaver().save(file, false);
    if (!saved) return fromSaver("VideoSaver", saved.error());
    return std::nullopt;
}

} // namespace

ExportClient ExportClient::live() {
    return {.savePhoto = liveSavePhoto,
            .saveVideo = liveSaveVideo,
            .renderStandard = liveRenderStandard,
            .renderPro = liveRenderPro,
            .requestAddAuthorization =
                [] {
                    const auto status = PhotoLibrary::shared().requestAuthorization(PhotoAccessLevel::addOnly);
                    return status == PhotoAuthorizationStatus::authorized ||
                           status == PhotoAuthorizationStatus::limited;
                },
            .documentsDirectory = [] { return AppPaths::shared().documents(); }};
}

} // namespace tw
