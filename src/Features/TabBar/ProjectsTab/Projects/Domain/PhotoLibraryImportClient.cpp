#include "Features/TabBar/ProjectsTab/Projects/Domain/PhotoLibraryImportClient.h"

#include "Common/Utils/MediaImport/LogDetection/SourceLogDetection.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/OriginalVideoFetch.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsFreeSpace.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/PickedMediaErrors.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PreparedPhoto.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Dependencies/FileWritesKey.h"
#include "Platform/Foundation/AppPaths.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/UUID.h"
#include "Platform/Media/Asset.h"
#include "Platform/Photos/LibraryFilePlacement.h"
#include "Platform/Photos/PhotoLibrary.h"

#include <algorithm>
#include <fstream>

namespace tw {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kChunkSize = 1 << 20;

std::vector<AssetResource> libraryResources(const PhotoAsset& asset) {
    std::error_code ec;
    const auto size = fs::file_size(asset.file, ec);
    AssetResource resource;
    resource.type = asset.mediaType == PhotoMediaType::video ? AssetResourceType::video : AssetResourceType::photo;
    resource.originalFilename = asset.file.filename().string();
    if (!ec) resource.fileSize = static_cast<std::int64_t>(size);
    resource.assetIdentifier = asset.localIdentifier;
    return {resource};
}

// The desktop library keeps every file on this machine: a request streams it.
std::error_code streamLibraryFile(const PhotoLibrary& library, const AssetResource& resource,
                                  const PhotoLibraryImportClient::ReceiveChunk& receive,
                                  const PhotoLibraryImportClient::Progress& progress, std::stop_token stop) {
    const auto asset = library.asset(resource.assetIdentifier);
    if (!asset) return std::make_error_code(std::errc::no_such_file_or_directory);
    std::ifstream in(asset->file, std::ios::binary);
    if (!in) return std::make_error_code(std::errc::io_error);
    std::error_code ec;
    const double total = static_cast<double>(std::max<std::uintmax_t>(fs::file_size(asset->file, ec), 1));
    std::vector<std::uint8_t> chunk(kChunkSize);
    double read = 0;
    while (in) {
        if (stop.stop_requested()) return std::make_error_code(std::errc::operation_canceled);
        in.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
        const auto count = static_cast<std::size_t>(in.gcount());
        if (count == 0) break;
        if (!receive(std::span<const std::uint8_t>(chunk.data(), count)))
            return std::make_error_code(std::errc::operation_canceled);
        read += static_cast<double>(count);
        if (progress) progress(std::min(read / total, 1.0));
    }
    if (in.bad()) return std::make_error_code(std::errc::io_error);
    return {};
}

// The picker hands over what the user picked; only what the library finds by
// its identifier is read, so a file from outside the library fails its import.
std::expected<PhotoAsset, std::error_code> pickedLibraryAsset(const PhotoLibrary& library, const PhotoAsset& item) {
    auto asset = library.asset(item.localIdentifier);
    if (!asset) return std::unexpected(std::make_error_code(std::errc::no_such_file_or_directory));
    return *asset;
}

std::expected<std::optional<PickerImageModel>, std::error_code> transferLibraryImage(
    const PhotoLibrary& library, const PhotoAsset& item, const PhotoLibraryImportClient::Progress& progress,
    std::stop_token stop) {
    if (stop.stop_requested()) return std::unexpected(make_error_code(PickerTransferError::cancelled));
    const auto asset = pickedLibraryAsset(library, item);
    if (!asset) return std::unexpected(asset.error());
    auto bytes = readFile(asset->file);
    if (!bytes) return std::unexpected(std::make_error_code(std::errc::io_error));
    // Bytes of a kind the store takes are stored as they came, and the editor
    // draws the picture at its editing copy's size, read as the grid reads it:
    // a 100 MP JPEG decoded whole is 1.6 GB in float, a 24 MP PNG 384 MB. Other
    // bytes are stored as a PNG of the whole picture.
    if (imageFileExtension(*bytes)) {
        auto copy = readEditingCopy(*bytes);
        if (!copy) return std::unexpected(make_error_code(PickerTransferError::unsupportedContent));
        DecodedImage image;
        image.pixels = *copy->image.pixels;
        image.hasAlpha = copy->image.hasAlpha;
        image.orientation = exifOrientation(copy->fileOrientation);
        if (progress) progress(1.0);
        return std::optional<PickerImageModel>(PickerImageModel{std::move(image), std::move(*bytes)});
    }
    auto model = PickerImageModel::fromData(std::move(*bytes));
    if (!model) return std::unexpected(make_error_code(PickerTransferError::unsupportedContent));
    if (progress) progress(1.0);
    return std::optional<PickerImageModel>(std::move(*model));
}

std::expected<std::optional<PickerVideoModel>, std::error_code> transferLibraryVideo(
    const PhotoLibrary& library, const fs::path& documents, const PhotoAsset& item,
    const PhotoLibraryImportClient::Progress& progress, std::stop_token stop) {
    if (stop.stop_requested()) return std::unexpected(make_error_code(PickerTransferError::cancelled));
    const auto asset = pickedLibraryAsset(library, item);
    if (!asset) return std::unexpected(asset.error());
    // Named for its container, as a fetched original is: a file's extension is what
    // tells the clip's kind to whoever opens the copy later.
    const std::string name =
        UUID::random().uuidString() + "." + fetchedOriginalExtension(asset->file.filename().string());
    auto placed = placeCopy(asset->file, documents, name, /*moveSource*/ false, dependency<FileWritesKey>());
    if (!placed) return std::unexpected(placed.error().systemError());
    if (progress) progress(1.0);
    return std::optional<PickerVideoModel>(PickerVideoModel{*placed});
}

std::optional<float> clipFrameRate(const fs::path& clip) {
    auto asset = Asset::open(clip);
    if (!asset) return std::nullopt;
    const auto tracks = asset->tracks(MediaType::video);
    if (tracks.empty() || tracks.front().nominalFrameRate <= 0) return std::nullopt;
    return tracks.front().nominalFrameRate;
}

std::optional<CurrentBaseLog> clipAppleLog(const fs::path& clip) {
    auto asset = Asset::open(clip);
    if (!asset) return std::nullopt;
    return detectAppleLog(*asset);
}

} // namespace

PhotoLibraryImportClient PhotoLibraryImportClient::live() {
    return over(PhotoLibrary::shared(), AppPaths::shared().documents());
}

PhotoLibraryImportClient PhotoLibraryImportClient::over(const PhotoLibrary& library, fs::path documents) {
    PhotoLibraryImportClient client;
    client.documentsDirectory = std::move(documents);
    client.hasRoomForCopy = [](std::int64_t bytes) { return availableDiskCapacity(bytes); };
    client.fetchAsset = [&library](std::string_view id) { return library.asset(id); };
    client.supportedContentTypes = [](const PhotoAsset& item) {
        std::vector<UniformType> types;
        const auto extension = item.file.extension().string();
        if (auto type = UniformType::fromFilenameExtension(extension.empty() ? "" : extension.substr(1)))
            types.push_back(*type);
        return types;
    };
    client.resources = libraryResources;
    client.mediaSubtypes = [](const PhotoAsset&) { return std::uint32_t{0}; };
    client.requestVideo = [](const PhotoAsset& asset, VideoRequestVersion) {
        VideoRequestAnswer answer;
        std::error_code ec;
        if (asset.mediaType == PhotoMediaType::video && fs::is_regular_file(asset.file, ec)) answer.file = asset.file;
        answer.isInCloud = false;
        return answer;
    };
    client.requestResourceData = [&library](const AssetResource& resource, bool, const ReceiveChunk& receive,
                                            const Progress& progress, std::stop_token stop) {
        return streamLibraryFile(library, resource, receive, progress, stop);
    };
    client.transferImage = [&library](const PhotoAsset& item, const Progress& progress, std::stop_token stop) {
        return transferLibraryImage(library, item, progress, stop);
    };
    client.transferVideo = [&library, documents = client.documentsDirectory](
                               const PhotoAsset& item, const Progress& progress, std::stop_token stop) {
        return transferLibraryVideo(library, documents, item, progress, stop);
    };
    client.nominalFrameRate = clipFrameRate;
    client.detectAppleLog = clipAppleLog;
    return client;
}

PhotoLibraryImportClient PhotoLibraryImportClient::empty(fs::path documents) {
    PhotoLibraryImportClient client;
    client.documentsDirectory = std::move(documents);
    client.hasRoomForCopy = [](std::int64_t) { return true; };
    client.fetchAsset = [](std::string_view) { return std::optional<PhotoAsset>(); };
    client.supportedContentTypes = [](const PhotoAsset&) { return std::vector<UniformType>(); };
    client.resources = [](const PhotoAsset&) { return std::vector<AssetResource>(); };
    client.mediaSubtypes = [](const PhotoAsset&) { return std::uint32_t{0}; };
    client.requestVideo = [](const PhotoAsset&, VideoRequestVersion) { return VideoRequestAnswer{}; };
    client.requestResourceData = [](const AssetResource&, bool, const ReceiveChunk&, const Progress&, std::stop_token) {
        return std::make_error_code(std::errc::no_such_file_or_directory);
    };
    client.transferImage = [](const PhotoAsset&, const Progress&, std::stop_token) {
        return std::expected<std::optional<PickerImageModel>, std::error_code>(std::nullopt);
    };
    client.transferVideo = [](const PhotoAsset&, const Progress&, std::stop_token) {
        return std::expected<std::optional<PickerVideoModel>, std::error_code>(std::nullopt);
    };
    client.nominalFrameRate = [](const fs::path&) { return std::optional<float>(); };
    client.detectAppleLog = [](const fs::path&) { return std::optional<CurrentBaseLog>(); };
    return client;
}

PhotoLibraryImportClient PhotoLibraryImportClient::testValue() {
    // Nothing under the user's own folders: a test that writes must name its folder.
    return empty(fs::temp_directory_path() / "tintwell-photo-import-test");
}

std::optional<PhotoAsset> fetchVideoAsset(const PhotoLibraryImportClient& library, std::string_view localIdentifier) {
    auto asset = library.fetchAsset(localIdentifier);
    if (!asset || asset->mediaType != PhotoMediaType::video) return std::nullopt;
    return asset;
}

std::optional<AssetResource> assetVideoResources(const PhotoLibraryImportClient& library, const PhotoAsset& asset) {
    for (const auto& resource : library.resources(asset))
        if (resource.type == AssetResourceType::video) return resource;
    return std::nullopt;
}

std::optional<std::int64_t> resourceFileSize(const AssetResource& resource) { return resource.fileSize; }

} // namespace tw
