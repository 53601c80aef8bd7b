#pragma once

#include "Platform/Media/Asset.h"
#include "Platform/Media/AssetTrack.h"
#include "Platform/Media/FormatDescription.h"
#include "Rendering/VideoExportColorMetadata.h"

#include <expected>
#include <filesystem>
#include <span>

namespace tw {

// The first description that carries any colour tag gives all three tags (an
// unknown matrix becomes BT.2020 under BT.2020 primaries, else BT.709) and the
// bit depth; with no tags anywhere, the depth is that of the first description
// found to be above 8 bits.
VideoExportColorMetadata makeVideoExportColorMetadata(std::span<const FormatDescription> formatDescriptions, bool isHFR);

VideoExportColorMetadata loadVideoExportColorMetadata(const AssetTrack& track);
// The first video track's; empty metadata for an asset without video.
VideoExportColorMetadata loadVideoExportColorMetadata(const Asset& asset);
std::expected<VideoExportColorMetadata, MediaError> loadVideoExportColorMetadata(const std::filesystem::path& file);

// More than 8 bits per component, from the description's bit depth, its codec
// (every ProRes) or its configuration record (H.264 parameter set and profile,
// HEVC Main 10 or a luma depth above 8).
bool isTenBit(const FormatDescription& description);

} // namespace tw
