#pragma once

// How a picked photo-library item becomes a file in Documents. The routines
// block, never throw, and report back only through their callbacks and
// results; the effects that run them turn those into actions.

#include "Common/Utils/MediaImport/ImageImportResult.h"
#include "Common/Utils/MediaImport/VideoImportResult.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/PhotoLibraryImportClient.h"
#include "Platform/Services/CrashReporter.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string_view>

namespace tw {

// The reasons recorded when a picked video takes the picker's copy.
namespace fallback_reason {
inline constexpr std::string_view originalCopyFailed = "original_copy_failed";
inline constexpr std::string_view localOriginalUnavailable = "local_original_unavailable";
inline constexpr std::string_view missingOriginalResource = "missing_original_resource";
inline constexpr std::string_view userSelectedPickerVersion = "user_selected_picker_version";
inline constexpr std::string_view originalDownloadFailed = "original_download_failed";
inline constexpr std::string_view insufficientFreeSpaceBeforeDownload = "insufficient_free_space_before_download";
} // namespace fallback_reason

struct PickerImportCallbacks {
    // Whether the copy comes from the cloud, and its expected size.
    std::function<void(bool isInCloud, std::optional<std::int64_t> fileSize)> started;
    std::function<void(double fraction)> progress;
};

// Video when any of the item's content types is audiovisual, else a still.
bool isPickedVideo(const PhotoLibraryImportClient& library, const PhotoAsset& item);

ImageImportResult importPickedImage(const PhotoLibraryImportClient& library, CrashReporter& reporter,
                                    const PhotoAsset& item, const PickerImportCallbacks& callbacks,
                                    std::stop_token stop);

VideoImportResult importPickedVideo(const PhotoLibraryImportClient& library, CrashReporter& reporter,
                                    const PhotoAsset& item, bool isCellular, const PickerImportCallbacks& callbacks,
                                    std::stop_token stop);

// Fetches the cloud original the user agreed to download, with network access.
VideoState downloadOriginalVideo(const PhotoLibraryImportClient& library, CrashReporter& reporter,
                                 std::string_view assetIdentifier, const std::function<void(double)>& progress,
                                 std::stop_token stop);

// The picker's copy of a clip whose asset may be missing; starts the transfer
// by telling `callbacks.started` where it comes from.
VideoState importPickerVersion(const PhotoLibraryImportClient& library, CrashReporter& reporter,
                               const PhotoAsset& item, const std::optional<PhotoAsset>& asset,
                               const PickerImportCallbacks& callbacks, std::stop_token stop);

// The file an import wrote, for removal when its effect was cancelled.
std::optional<std::filesystem::path> importedFile(const VideoState& state);
std::optional<std::filesystem::path> importedFile(const VideoImportResult& result);
std::optional<std::filesystem::path> importedFile(const ImageImportResult& result);
// Removes it; errors are of no interest, the file is unowned either way.
void discardImportedFile(const std::optional<std::filesystem::path>& file);

} // namespace tw
