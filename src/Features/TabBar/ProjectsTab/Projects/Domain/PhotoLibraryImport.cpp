#include "Features/TabBar/ProjectsTab/Projects/Domain/PhotoLibraryImport.h"

#include "Features/TabBar/ProjectsTab/Projects/Domain/ImportFailureReason.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/OriginalVideoFetch.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/PickedMediaErrors.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/PickedVideoQuestions.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/PickerTransfer.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsErrorReport.h"
#include "Platform/Dependencies/FileWritesKey.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Dependencies/UUIDGenerator.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Image/IO/ImageEncoder.h"
#include "Platform/Photos/LibraryFilePlacement.h"

#include <algorithm>
#include <memory>

namespace tw {

namespace fs = std::filesystem;

namespace {

const UniformType& audiovisualContent() {
    static const UniformType type = *UniformType::fromIdentifier("public.audiovisual-content");
    return type;
}

ImageImportResult imageFailure(std::error_code error) { return {ImageImportResult::failure{error, error.message()}}; }

void reportPickerError(CrashReporter& reporter, std::error_code error, bool isPhoto) {
    reportProjectsError(reporter, ReportedError::from(error),
                        isPhoto ? ProjectsErrorOperation::imagePicker : ProjectsErrorOperation::videoPicker, nullptr,
                        {{"picker_media_type", isPhoto ? "image" : "video"}});
}

std::expected<fs::path, std::error_code> writeImported(const fs::path& documents, std::span<const std::uint8_t> bytes,
                                                       const std::string& extension) {
    const std::string name = dependency<UUIDKey>()().uuidString() + "." + extension;
    // The refusal keeps its cause (a full disk, a folder that cannot be written) for the alert.
    auto placed = placeBytes(bytes, documents, name, dependency<FileWritesKey>());
    if (!placed) return std::unexpected(placed.error().systemError());
    return *placed;
}

// The picker's own transfer of a clip, the path every video import can fall back to.
VideoState pickerTransfer(const PhotoLibraryImportClient& library, CrashReporter& reporter, const PhotoAsset& item,
                          const std::optional<PhotoAsset>& asset, const PickerImportCallbacks& callbacks,
                          std::stop_token stop) {
    const PickerTransferSource source = pickerTransferSource(library, asset);
    if (callbacks.started) callbacks.started(source.isInCloud, source.fileSize);
    auto model = transferPickedVideo(library, item, callbacks.progress, stop);
    if (model) return *model ? VideoState::success((*model)->url) : VideoState::empty();
    if (stop.stop_requested()) return VideoState::empty();
    reportPickerError(reporter, model.error(), /*isPhoto*/ false);
    if (isExpectedPickerTransferFailure(model.error())) return VideoState::empty();
    return VideoState::failure(model.error(), model.error().message());
}

VideoImportResult fallback(VideoState state, std::string_view reason, std::optional<std::int64_t> size) {
    return {VideoImportResult::pickerFallback{std::move(state), std::string(reason), size}};
}

VideoImportResult libraryOriginal(const PhotoLibraryImportClient& library, CrashReporter& reporter,
                                  const PhotoAsset& item, const PhotoAsset& asset, bool isCellular,
                                  const PickerImportCallbacks& callbacks, std::stop_token stop) {
    const auto resource = assetVideoResources(library, asset);
    if (!resource)
        return fallback(pickerTransfer(library, reporter, item, asset, callbacks, stop),
                        fallback_reason::missingOriginalResource, std::nullopt);
    const auto size = resourceFileSize(*resource);
    if (size && !library.hasRoomForCopy(*size))
        return {VideoImportResult::videoState{
            VideoState::failure(make_error_code(VideoImportError::insufficientFreeSpace),
                                localizedDescription(VideoImportError::insufficientFreeSpace)),
            std::nullopt}};
    const OriginalVideoLocalStatus status = originalVideoLocalStatus(library, asset);
    if (status.isLocal) {
        if (callbacks.started) callbacks.started(false, size);
        if (auto file = fetchOriginalVideo(library, *resource, /*allowsNetworkAccess*/ false, callbacks.progress, stop))
            return {VideoImportResult::videoState{VideoState::success(*file), std::nullopt}};
        return fallback(pickerTransfer(library, reporter, item, asset, callbacks, stop),
                        fallback_reason::originalCopyFailed, size);
    }
    if (status.isInCloud)
        return {VideoImportResult::promptOriginalDownload{
            PendingOriginalVideoImport{item, asset.localIdentifier, size, isCellular}}};
    return fallback(pickerTransfer(library, reporter, item, asset, callbacks, stop),
                    fallback_reason::localOriginalUnavailable, size);
}

} // namespace

bool isPickedVideo(const PhotoLibraryImportClient& library, const PhotoAsset& item) {
    return std::ranges::any_of(library.supportedContentTypes(item),
                               [](const UniformType& type) { return type.conforms(audiovisualContent()); });
}

ImageImportResult importPickedImage(const PhotoLibraryImportClient& library, CrashReporter& reporter,
                                    const PhotoAsset& item, const PickerImportCallbacks& callbacks,
                                    std::stop_token stop) {
    if (callbacks.started) callbacks.started(false, std::nullopt);
    auto model = transferPickedImage(library, item, callbacks.progress, stop);
    if (!model) {
        if (!stop.stop_requested()) reportPickerError(reporter, model.error(), /*isPhoto*/ true);
        return imageFailure(model.error());
    }
    if (!*model) return imageFailure(make_error_code(PickerTransferError::importFailed));
    if (stop.stop_requested()) return imageFailure(std::make_error_code(std::errc::operation_canceled));
    PickerImageModel& picked = **model;
    const auto extension = imageFileExtension(picked.data);
    Bytes encoded;
    if (!extension) {
        auto png = encodePNG(picked.image.pixels);
        if (!png || png->empty()) return imageFailure(make_error_code(PhotoImportError::encodingFailed));
        encoded = std::move(*png);
    }
    const Bytes& bytes = extension ? picked.data : encoded;
    auto file = writeImported(library.documentsDirectory, bytes, extension.value_or("png"));
    if (!file) {
        reportPickerError(reporter, file.error(), /*isPhoto*/ true);
        return imageFailure(file.error());
    }
    return {ImageImportResult::success{std::make_shared<const PixelBuffer>(std::move(picked.image.pixels)), *file}};
}

VideoImportResult importPickedVideo(const PhotoLibraryImportClient& library, CrashReporter& reporter,
                                    const PhotoAsset& item, bool isCellular, const PickerImportCallbacks& callbacks,
                                    std::stop_token stop) {
    const auto asset = fetchVideoAsset(library, item.localIdentifier);
    if (!asset)
        return {VideoImportResult::videoState{pickerTransfer(library, reporter, item, std::nullopt, callbacks, stop),
                                              std::nullopt}};
    if (!shouldImportOriginal(library, *asset)) {
        VideoState state = pickerTransfer(library, reporter, item, asset, callbacks, stop);
        auto log = appleLogOfEditedOriginal(library, *asset, state);
        return {VideoImportResult::videoState{std::move(state), log}};
    }
    return libraryOriginal(library, reporter, item, *asset, isCellular, callbacks, stop);
}

VideoState downloadOriginalVideo(const PhotoLibraryImportClient& library, CrashReporter& reporter,
                                 std::string_view assetIdentifier, const std::function<void(double)>& progress,
                                 std::stop_token stop) {
    const auto asset = fetchVideoAsset(library, assetIdentifier);
    const auto resource = asset ? assetVideoResources(library, *asset) : std::nullopt;
    if (!resource)
        return VideoState::failure(make_error_code(VideoImportError::originalResourceUnavailable),
                                   localizedDescription(VideoImportError::originalResourceUnavailable));
    const auto size = resourceFileSize(*resource);
    if (size && !library.hasRoomForCopy(*size)) {
        logVideoImportFallback(reporter, fallback_reason::insufficientFreeSpaceBeforeDownload, size);
        return VideoState::failure(make_error_code(VideoImportError::insufficientFreeSpace),
                                   localizedDescription(VideoImportError::insufficientFreeSpace));
    }
    if (auto file = fetchOriginalVideo(library, *resource, /*allowsNetworkAccess*/ true, progress, stop))
        return VideoState::success(*file);
    return VideoState::failure(make_error_code(VideoImportError::originalDownloadFailed),
                               localizedDescription(VideoImportError::originalDownloadFailed));
}

VideoState importPickerVersion(const PhotoLibraryImportClient& library, CrashReporter& reporter,
                               const PhotoAsset& item, const std::optional<PhotoAsset>& asset,
                               const PickerImportCallbacks& callbacks, std::stop_token stop) {
    return pickerTransfer(library, reporter, item, asset, callbacks, stop);
}

std::optional<fs::path> importedFile(const VideoState& state) {
    if (const auto* success = std::get_if<VideoState::Success>(&state.value())) return success->url;
    return std::nullopt;
}

std::optional<fs::path> importedFile(const VideoImportResult& result) {
    if (const auto* ready = std::get_if<VideoImportResult::videoState>(&result.value)) return importedFile(ready->state);
    if (const auto* picker = std::get_if<VideoImportResult::pickerFallback>(&result.value))
        return importedFile(picker->state);
    return std::nullopt;
}

std::optional<fs::path> importedFile(const ImageImportResult& result) {
    if (const auto* success = std::get_if<ImageImportResult::success>(&result.value)) return success->url;
    return std::nullopt;
}

void discardImportedFile(const std::optional<fs::path>& file) {
    if (!file) return;
    std::error_code ignored;
    fs::remove(*file, ignored);
}

} // namespace tw
