#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchLook.h"

#include "Platform/Image/IO/ImageProbe.h"
#include "Platform/Media/Asset.h"

#include <cmath>

namespace tw {

namespace {

std::optional<Size2D> photoFrameSize(const std::filesystem::path& url) {
    const auto probe = probeImage(url);
    if (!probe || probe->width <= 0 || probe->height <= 0) return std::nullopt;
    const Size2D stored{static_cast<double>(probe->width), static_cast<double>(probe->height)};
    // Orientations 5 to 8 turn the picture a quarter.
    return probe->orientation > 4 ? Size2D{stored.height, stored.width} : stored;
}

std::expected<std::optional<Size2D>, MediaError> clipFrameSize(const std::filesystem::path& url) {
    auto asset = Asset::open(url);
    if (!asset) return std::unexpected(asset.error());
    const auto tracks = asset->tracks(MediaType::video);
    if (tracks.empty()) return std::optional<Size2D>{};
    const AssetTrack& track = tracks.front();
    if (track.naturalSize.width <= 0 || track.naturalSize.height <= 0) return std::optional<Size2D>{};
    const MediaSize shown = track.preferredTransform.applyToSize(track.naturalSize);
    return std::optional<Size2D>{Size2D{std::abs(shown.width), std::abs(shown.height)}};
}

} // namespace

std::expected<std::optional<Size2D>, MediaError> BatchLook::frameSize(const ProjectData& project) {
    if (project.type.isVideo()) return clipFrameSize(project.type.url());
    return photoFrameSize(project.type.url());
}

} // namespace tw
