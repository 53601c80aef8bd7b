/*
 * Works out the output sizes and the list of qualities for a source. Sizes are shaped by
 * fittedSize, and encodableSize then shrinks one beyond 3840 x 2160 until the encoder callback
 * accepts it or it lies within that frame. maxExportSize adds the codec's own limits; its result
 * is both the pro size of `original` and the area the pro list measures against. The standard list
 * compares fitted sizes alone and never asks the encoder.
 */
#include "Video/ExportOptions/ExportSizeRules.h"

#include "Video/ExportOptions/VideoQualityFitting.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tw {

namespace {

constexpr double kPlainLongSide = 3840;
constexpr double kPlainShortSide = 2160;
constexpr int kProbeRate = 30;
constexpr double kLongSideLadder[] = {7680, 6144, 5760, 5120, 4096};
// A quality is worth offering only when it is clearly smaller than the reference.
constexpr double kOfferMargin = 1.1;

// Guards the casts to int in canEncode, where an out-of-range double would be undefined behaviour.
// NaN fails both comparisons and is refused too.
bool fitsInt(double side) { return side >= 0 && side <= std::numeric_limits<std::int32_t>::max(); }

} // namespace

ExportSizeRules::ExportSizeRules(CanEncode canEncode) : canEncode_(std::move(canEncode)) {}

bool ExportSizeRules::canEncode(ProExportCodec codec, VideoSize size, int fps) const {
    if (!fitsInt(size.width) || !fitsInt(size.height)) return false;
    // An empty callback counts as a refusal instead of throwing, so larger sizes then fall back to
    // 3840 x 2160.
    return canEncode_ && canEncode_(codec, static_cast<int>(size.width), static_cast<int>(size.height), fps);
}

VideoSize ExportSizeRules::encodableSize(ProExportCodec codec, VideoSize size) const {
    const double longSide = std::max(size.width, size.height);
    const double shortSide = std::min(size.width, size.height);
    if (longSide <= kPlainLongSide && shortSide <= kPlainShortSide) return size;
    if (canEncode(codec, size, kProbeRate)) return size;
    for (const double cap : kLongSideLadder) {
        // Only rungs that shrink the size are tried. A 3000 x 3000 frame is below them all, so if
        // refused it goes straight to the scaling below and becomes 2160 x 2160.
        if (!(cap < longSide)) continue;
        const VideoSize smaller = fittedSize(VideoQuality::original, cap, size);
        if (canEncode(codec, smaller, kProbeRate)) return smaller;
    }
    const bool landscape = size.width >= size.height;
    const double scale = std::min({(landscape ? kPlainLongSide : kPlainShortSide) / size.width,
                                   (landscape ? kPlainShortSide : kPlainLongSide) / size.height, 1.0});
    return fittedSize(VideoQuality::original, std::nullopt, {size.width * scale, size.height * scale});
}

VideoSize ExportSizeRules::maxExportSize(ProExportCodec codec, VideoSize size) const {
    const double cap = codec == ProExportCodec::h264 ? 4096 : 8192;
    VideoSize fitted = fittedSize(VideoQuality::original, cap, size);
    // The long-side cap alone does not bound the area: 8000 x 6000 passes it with 48,000,000
    // pixels. Scaling both sides by the square root of the ratio, about 0.862, gives 6894 x 5170,
    // and rounding down keeps that under the limit.
    if (codec == ProExportCodec::hevc && fitted.area() > kHEVCMaxPictureSize) {
        const double scale = std::sqrt(kHEVCMaxPictureSize / fitted.area());
        fitted = fittedSize(VideoQuality::original, std::nullopt, {fitted.width * scale, fitted.height * scale});
    }
    return encodableSize(codec, fitted);
}

VideoSize ExportSizeRules::targetSize(VideoQuality quality, ProExportCodec codec, VideoSize size) const {
    if (quality == VideoQuality::original) return maxExportSize(codec, size);
    return encodableSize(codec, fittedSize(quality, longSideCap(quality), size));
}

VideoSize ExportSizeRules::standardSize(VideoQuality quality, VideoSize size) const {
    if (quality == VideoQuality::original)
        return fittedSize(VideoQuality::original, kPlainLongSide, maxExportSize(ProExportCodec::hevc, size));
    return fittedSize(quality, longSideCap(quality), size);
}

std::vector<VideoQuality> ExportSizeRules::available(VideoSize size, bool standard) const {
    if (!size.isUsable()) return {VideoQuality::original};
    return standard ? availableForStandard(size) : availableForPro(size);
}

std::vector<VideoQuality> ExportSizeRules::availableForPro(VideoSize size) const {
    const double reference = maxExportSize(ProExportCodec::hevc, size).area();
    std::vector<VideoQuality> offered;
    double lastArea = 0;
    for (const VideoQuality quality : boxedVideoQualities) {
        const double area =
            encodableSize(ProExportCodec::hevc, fittedSize(quality, longSideCap(quality), size)).area();
        // Boxes larger than the source all return the source's own size, so the area must grow for
        // an entry to be added. A 1920 x 1080 source offers p540, p720 and `original`; p1080 fails
        // the margin.
        if (area * kOfferMargin < reference && area > lastArea) {
            offered.push_back(quality);
            lastArea = area;
        }
    }
    offered.push_back(VideoQuality::original);
    return offered;
}

std::vector<VideoQuality> ExportSizeRules::availableForStandard(VideoSize size) const {
    const VideoSize reference = fittedSize(VideoQuality::original, std::nullopt, size);
    const bool beyond4K = reference.longSide() > kPlainLongSide;
    std::vector<VideoQuality> offered;
    double lastArea = 0;
    for (const VideoQuality quality : boxedVideoQualities) {
        const double area = fittedSize(quality, longSideCap(quality), size).area();
        // Beyond 4K the margin is waived, so a 4000 x 2250 source still lists p4K. `original` is
        // then left out, as standardSize would cap it to a long side of 3840 anyway.
        if (area > lastArea && (beyond4K || area * kOfferMargin < reference.area())) {
            offered.push_back(quality);
            lastArea = area;
        }
    }
    if (beyond4K) {
        if (offered.empty()) offered.push_back(VideoQuality::p540);
        return offered;
    }
    offered.push_back(VideoQuality::original);
    return offered;
}

} // namespace tw
