#pragma once

#include "Platform/Media/Asset.h"
#include "Video/ExportEncoderProbe.h"
#include "Video/ExportOptions/ExportSizeRules.h"
#include "Video/ExportOptions/ProExportSettings.h"
#include "Video/ExportOptions/VideoQuality.h"
#include "Video/ExportOptions/VideoSize.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tw {

// What a standard export writes: its preset's codec, frame and bitrate.
struct StandardExportOutput {
    ProExportCodec codec = ProExportCodec::hevc;
    VideoSize size;
    std::int64_t bitrate = 0;

    friend bool operator==(const StandardExportOutput&, const StandardExportOutput&) = default;
};

// The standard export's presets: what the export writes for each quality. One
// table serves both the list of qualities offered for a clip and the export
// itself, so a quality is only offered when its preset can be written.
struct StandardExportPreset {
    std::string_view name;
    // The largest frame the preset writes (long side across, turned for
    // portrait frames); none for the highest-quality preset, which keeps the
    // render size.
    std::optional<VideoSize> box;
    ProExportCodec codec;

    static std::span<const StandardExportPreset> all();
    static const StandardExportPreset& highestQuality();
    // The preset a quality is offered with: 960x540, 1280x720, 1920x1080, HEVC
    // 3840x2160 for p2K and p4K, the highest-quality HEVC preset for `original`.
    static const StandardExportPreset& forQuality(VideoQuality quality);
    // The preset an export of a quality at a render size uses: the highest
    // quality for wide colour; `original` within 1920 on the long side as 1920x1080.
    static const StandardExportPreset& forExport(VideoQuality quality, bool wideColor, VideoSize renderSize);

    // The render size within the box: scaled down to fit, never up, even sides.
    VideoSize renderSize(VideoSize requested) const;
    // The suggested bitrate of the quality for this preset's codec at the render size.
    std::int64_t bitrate(VideoQuality quality, std::int64_t fps, bool isHDR, VideoSize renderSize,
                         const ExportSizeRules& sizes) const;
    // What the standard export of a clip writes, for its cropped frame's size
    // and rounded frame rate: the preset forExport picks, the frame within its
    // box and the bitrate. The size estimates price the file from this too, so
    // they name the codec and rate the export then uses.
    static StandardExportOutput output(VideoQuality quality, VideoSize croppedSize, std::int64_t fps, bool isHDR,
                                       bool wideColor, const ExportSizeRules& sizes);
    // Whether the preset's encoder takes a clip of `naturalSize`.
    bool canExport(VideoSize naturalSize, ExportEncoderProbe& encoders) const;

    friend bool operator==(const StandardExportPreset&, const StandardExportPreset&) = default;
};

// The qualities a clip can be exported at in the standard export, by rank:
// those whose preset can write the clip and whose box is not far above the
// clip's size (1.5 x its area reaches the quality's rank). When none is, the
// first writable quality alone. No video track: none.
std::vector<VideoQuality> exportSessionQualities(const Asset& asset, ExportEncoderProbe& encoders);

} // namespace tw
