#pragma once

#include "Platform/Foundation/UniformType.h"
#include "Platform/Photos/PhotoAsset.h"
#include "Rendering/CurrentBaseLog.h"
#include "Video/PickerImageModel.h"
#include "Video/PickerVideoModel.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tw {

class PhotoLibrary;

// The kinds of data the library keeps for an asset, by the numbers the stored
// library uses: the untouched original and the rendered edit.
enum class AssetResourceType { photo = 1, video = 2, fullSizeVideo = 6 };

// One item of data the library keeps for an asset.
struct AssetResource {
    AssetResourceType type = AssetResourceType::video;
    std::string originalFilename;
    std::optional<std::int64_t> fileSize; // none when the library does not report one
    std::string assetIdentifier;

    friend bool operator==(const AssetResource&, const AssetResource&) = default;
};

// The media subtype of high-frame-rate (slow-motion) video.
inline constexpr std::uint32_t kHighFrameRateVideoSubtype = 0x20000;

enum class VideoRequestVersion { current = 0, original = 1 };

// What the library answered a request for a playable version of a video, made
// without network access.
struct VideoRequestAnswer {
    std::optional<std::filesystem::path> file; // the delivered clip
    bool isCancelled = false;
    std::optional<bool> isInCloud; // the flag of the answer, when it carried one
};

// How the projects feature reaches the photo library and its picker; the
// `photoLibraryImport` dependency. Every closure may block and is called from
// effect threads. On the desktop the library is the user's Pictures and Videos
// folders: every asset is local, unedited and of one resource, and the
// picker's transfer copies the picked file into Documents. Tests describe
// cloud originals, edits and failures through their own closures.
struct PhotoLibraryImportClient {
    // Where imported media files go.
    std::filesystem::path documentsDirectory;
    // The free-space test made before an original is copied in (see
    // ProjectsFreeSpace.h); tests give the volume they need.
    std::function<bool(std::int64_t bytes)> hasRoomForCopy;

    std::function<std::optional<PhotoAsset>(std::string_view localIdentifier)> fetchAsset;
    std::function<std::vector<UniformType>(const PhotoAsset& item)> supportedContentTypes;
    // In the library's own order.
    std::function<std::vector<AssetResource>(const PhotoAsset& asset)> resources;
    std::function<std::uint32_t(const PhotoAsset& asset)> mediaSubtypes;
    std::function<VideoRequestAnswer(const PhotoAsset& asset, VideoRequestVersion version)> requestVideo;

    // Streams the resource's data to `receive` chunk by chunk; a false answer
    // from `receive` stops the request. Progress fractions go to `progress`.
    // Ends with the request's error, if any; a stop request ends it with
    // std::errc::operation_canceled.
    using ReceiveChunk = std::function<bool(std::span<const std::uint8_t>)>;
    using Progress = std::function<void(double)>;
    std::function<std::error_code(const AssetResource& resource, bool allowsNetworkAccess, const ReceiveChunk& receive,
                                  const Progress& progress, std::stop_token stop)>
        requestResourceData;

    // The picker's own transfer of a picked item. No value: the picker
    // produced nothing. Fractions go to `progress` as the platform reports
    // them, unthrottled.
    std::function<std::expected<std::optional<PickerImageModel>, std::error_code>(
        const PhotoAsset& item, const Progress& progress, std::stop_token stop)>
        transferImage;
    std::function<std::expected<std::optional<PickerVideoModel>, std::error_code>(
        const PhotoAsset& item, const Progress& progress, std::stop_token stop)>
        transferVideo;

    // The nominal frame rate of the clip's first video track.
    std::function<std::optional<float>(const std::filesystem::path& clip)> nominalFrameRate;
    std::function<std::optional<CurrentBaseLog>(const std::filesystem::path& clip)> detectAppleLog;

    // Over the shared photo library and the app's Documents folder.
    static PhotoLibraryImportClient live();
    // Over `library`, which must outlive the client, with copies going to `documents`.
    static PhotoLibraryImportClient over(const PhotoLibrary& library, std::filesystem::path documents);
    // Answers nothing: no asset, no resources, every transfer empty.
    static PhotoLibraryImportClient empty(std::filesystem::path documents);

    using Value = PhotoLibraryImportClient;
    static constexpr std::string_view name = "photoLibraryImport";
    static Value liveValue() { return live(); }
    static Value testValue();
};

// The picked item's video asset: fetched by its identifier, videos only.
std::optional<PhotoAsset> fetchVideoAsset(const PhotoLibraryImportClient& library, std::string_view localIdentifier);

// The asset's first resource of type video.
std::optional<AssetResource> assetVideoResources(const PhotoLibraryImportClient& library, const PhotoAsset& asset);

// The resource's size in bytes, when the library reports one.
std::optional<std::int64_t> resourceFileSize(const AssetResource& resource);

} // namespace tw
