#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tw {

// The export size classes, smallest first. Declaration order is also the order
// of their rank numbers, so the built-in comparison sorts them by rank.
enum class VideoQuality { p540, p720, p1080, p2K, p4K, original };

inline constexpr std::array<VideoQuality, 6> allVideoQualities{VideoQuality::p540, VideoQuality::p720,
                                                               VideoQuality::p1080, VideoQuality::p2K,
                                                               VideoQuality::p4K, VideoQuality::original};
// The five qualities with a nominal box, in order.
inline constexpr std::array<VideoQuality, 5> boxedVideoQualities{VideoQuality::p540, VideoQuality::p720,
                                                                 VideoQuality::p1080, VideoQuality::p2K,
                                                                 VideoQuality::p4K};

struct NominalSides {
    double shortSide = 0;
    double longSide = 0;
};

// "p540" ... "original".
std::string_view codingName(VideoQuality quality);
// Any other text reads as p1080: a stored choice from a newer or older build
// must never fail to load.
VideoQuality videoQualityFromCoding(std::string_view text);

// The pixel count of the nominal box; INT32_MAX for `original`.
std::int64_t rank(VideoQuality quality);
// None for `original`.
std::optional<NominalSides> nominalSides(VideoQuality quality);
// The long-side cap of a quality's size: 960, 1280, 1920, then 3840 for p2K and
// p4K (the 2K box is never asked to exceed a 4K frame); none for `original`.
std::optional<double> longSideCap(VideoQuality quality);

// What the export options assume when the source size is unknown.
double defaultPixelArea(VideoQuality quality);
// Bits per second of a quality at an unknown size.
std::int64_t tableBitrate(VideoQuality quality, bool isHDR);
// 3.55 bits per pixel of the default area.
std::int64_t proResBitsPerFrame(VideoQuality quality);

// The reference video bitrate (bits per second) for a frame's pixel count:
// proportional to the area up to the smallest anchor and from the largest one,
// linear between neighbouring anchors. `high` picks the HDR column.
double referenceBitrate(double pixels, bool high);
// The export options' name for the same rule.
inline double baseBitrate(double pixelArea, bool isHDR) { return referenceBitrate(pixelArea, isHDR); }

} // namespace tw
