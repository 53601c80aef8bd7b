/*
 * Keeps a fixed table of five presets and picks from it the codec, frame and bitrate of a standard
 * export. For an export, output takes the standard size of the quality, lets forExport choose a
 * row, then fits the frame into the row's box and prices it. For the list of offered qualities,
 * exportSessionQualities goes through forQuality and canExport, which asks the encoder probe. The
 * lookups return references into the static table, so they stay valid for the life of the program.
 */
#include "Video/StandardExportPreset.h"

#include "Video/ExportOptions/ExportOptionRules.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tw {

namespace {

using C = ProExportCodec;

// Row order matters: k1080, kUHD, kHighest and the literal 0 and 1 in forQuality index by
// position, so a new or moved row needs them changed too.
const std::array<StandardExportPreset, 5> kPresets{{
    {"960x540", VideoSize{960, 540}, C::h264},
    {"1280x720", VideoSize{1280, 720}, C::h264},
    {"1920x1080", VideoSize{1920, 1080}, C::h264},
    {"HEVC3840x2160", VideoSize{3840, 2160}, C::hevc},
    {"HEVCHighestQuality", std::nullopt, C::hevc},
}};

constexpr std::size_t k1080 = 2;
constexpr std::size_t kUHD = 3;
constexpr std::size_t kHighest = 4;
constexpr double kWorthOfferingFactor = 1.5;
constexpr int kProbeRate = 30;

// Rounds down to an even number, at least 2: 607.5 gives 606. The tiny addend keeps a product such
// as 1079.9999999 at 1080 instead of dropping to 1078.
double evenSide(double side) { return std::max(2.0, 2.0 * std::floor(side * 0.5 + 0.000001)); }

} // namespace

std::span<const StandardExportPreset> StandardExportPreset::all() { return kPresets; }

const StandardExportPreset& StandardExportPreset::highestQuality() { return kPresets[kHighest]; }

const StandardExportPreset& StandardExportPreset::forQuality(VideoQuality quality) {
    switch (quality) {
    case VideoQuality::p540: return kPresets[0];
    case VideoQuality::p720: return kPresets[1];
    case VideoQuality::p1080: return kPresets[k1080];
    case VideoQuality::p2K:
    case VideoQuality::p4K: return kPresets[kUHD];
    case VideoQuality::original: return kPresets[kHighest];
    }
    return kPresets[kHighest];
}

const StandardExportPreset& StandardExportPreset::forExport(VideoQuality quality, bool wideColor,
                                                           VideoSize renderSize) {
    if (wideColor) return highestQuality();
    // The box only shrinks, so an `original` render of 1280x720 keeps its size here and merely
    // gets the H.264 codec.
    if (quality == VideoQuality::original && renderSize.longSide() <= 1920) return kPresets[k1080];
    return forQuality(quality);
}

VideoSize StandardExportPreset::renderSize(VideoSize requested) const {
    if (!box || !requested.isUsable()) return requested;
    const bool landscape = requested.width >= requested.height;
    const double boxWidth = landscape ? box->width : box->height;
    const double boxHeight = landscape ? box->height : box->width;
    // Limiting the scale to 1 rules out enlarging. 3000x2000 in 1920x1080 gives min(0.64, 0.54),
    // so 1620x1080; portrait 1080x2400 meets the turned box 1080x1920 at 0.8 and gives 864x1920.
    const double scale = std::min({boxWidth / requested.width, boxHeight / requested.height, 1.0});
    // A frame that already fits is returned untouched, odd sides included; only scaled frames are
    // made even.
    if (scale >= 1.0) return requested;
    return {evenSide(requested.width * scale), evenSide(requested.height * scale)};
}

std::int64_t StandardExportPreset::bitrate(VideoQuality quality, std::int64_t fps, bool isHDR, VideoSize size,
                                           const ExportSizeRules& sizes) const {
    // Fits the size into the box again, because output passes the unboxed render size and the rate
    // must match the frame written.
    return ExportOptionRules::suggestedBitrate(quality, fps, codec, isHDR, renderSize(size), sizes);
}

StandardExportOutput StandardExportPreset::output(VideoQuality quality, VideoSize croppedSize, std::int64_t fps,
                                                  bool isHDR, bool wideColor, const ExportSizeRules& sizes) {
    const VideoSize render = sizes.standardSize(quality, croppedSize);
    const StandardExportPreset& preset = forExport(quality, isHDR || wideColor, render);
    return {preset.codec, preset.renderSize(render), preset.bitrate(quality, fps, isHDR, render, sizes)};
}

bool StandardExportPreset::canExport(VideoSize naturalSize, ExportEncoderProbe& encoders) const {
    if (!naturalSize.isUsable()) return false;
    // Sides are made even first, since renderSize leaves a fitting frame unrounded: 1281x721 is
    // probed as 1280x720.
    const VideoSize size = renderSize({evenSide(naturalSize.width), evenSide(naturalSize.height)});
    return encoders.canEncode(codec, static_cast<int>(size.width), static_cast<int>(size.height), kProbeRate);
}

std::vector<VideoQuality> exportSessionQualities(const Asset& asset, ExportEncoderProbe& encoders) {
    const std::vector<AssetTrack> tracks = asset.tracks(MediaType::video);
    if (tracks.empty()) return {};
    const VideoSize natural{tracks.front().naturalSize.width, tracks.front().naturalSize.height};
    std::vector<VideoQuality> qualities;
    // A 1280x720 clip has 921600 pixels, times 1.5 is 1382400, so qualities ranked above that are
    // left out.
    for (const VideoQuality quality : boxedVideoQualities)
        if (StandardExportPreset::forQuality(quality).canExport(natural, encoders) &&
            natural.area() * kWorthOfferingFactor >= static_cast<double>(rank(quality)))
            qualities.push_back(quality);
    std::ranges::sort(qualities, {}, [](VideoQuality q) { return rank(q); });
    if (!qualities.empty()) return qualities;
    // The fallback drops the area test, and the order of allVideoQualities decides which writable
    // quality wins.
    for (const VideoQuality quality : allVideoQualities)
        if (StandardExportPreset::forQuality(quality).canExport(natural, encoders)) return {quality};
    return {};
}

} // namespace tw
