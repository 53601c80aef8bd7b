#include "Features/TabBar/ProjectsTab/Projects/Domain/PickedVideoQuestions.h"

#include <algorithm>

namespace tw {

namespace {

std::optional<AssetResource> firstResource(const std::vector<AssetResource>& resources, AssetResourceType type) {
    const auto found = std::ranges::find(resources, type, &AssetResource::type);
    if (found == resources.end()) return std::nullopt;
    return *found;
}

bool isEdited(const PhotoLibraryImportClient& library, const PhotoAsset& asset) {
    return firstResource(library.resources(asset), AssetResourceType::fullSizeVideo).has_value();
}

} // namespace

bool shouldImportOriginal(const PhotoLibraryImportClient& library, const PhotoAsset& asset) {
    if (isEdited(library, asset)) return false;
    if ((library.mediaSubtypes(asset) & kHighFrameRateVideoSubtype) != 0) return true;
    const auto rate = originalVideoLocalStatus(library, asset).frameRate;
    return rate && *rate > 60.0f;
}

OriginalVideoLocalStatus originalVideoLocalStatus(const PhotoLibraryImportClient& library, const PhotoAsset& asset) {
    const VideoRequestAnswer answer = library.requestVideo(asset, VideoRequestVersion::original);
    if (answer.isCancelled) return {};
    // A delivered original is on this machine, whatever the cloud flag says.
    if (answer.file) return {true, false, library.nominalFrameRate(*answer.file)};
    return {false, answer.isInCloud.value_or(false), std::nullopt};
}

PickerTransferSource pickerTransferSource(const PhotoLibraryImportClient& library,
                                          const std::optional<PhotoAsset>& asset) {
    if (!asset) return {};
    const auto resources = library.resources(*asset);
    auto resource = firstResource(resources, AssetResourceType::fullSizeVideo);
    if (!resource) resource = firstResource(resources, AssetResourceType::video);
    PickerTransferSource source;
    if (resource) source.fileSize = resourceFileSize(*resource);
    const VideoRequestAnswer answer = library.requestVideo(*asset, VideoRequestVersion::current);
    source.isInCloud = answer.file ? false : answer.isInCloud.value_or(false);
    return source;
}

std::optional<CurrentBaseLog> appleLogOfEditedOriginal(const PhotoLibraryImportClient& library, const PhotoAsset& asset,
                                                       const VideoState& imported) {
    if (!isEdited(library, asset)) return std::nullopt;
    const auto* success = std::get_if<VideoState::Success>(&imported.value());
    if (!success) return std::nullopt;
    if (library.detectAppleLog(success->url)) return std::nullopt;
    const VideoRequestAnswer original = library.requestVideo(asset, VideoRequestVersion::original);
    if (!original.file) return std::nullopt;
    return library.detectAppleLog(*original.file);
}

} // namespace tw
