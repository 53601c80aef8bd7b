/*
 * Shapes a source size for a quality in a fixed order: box, then cap, then rounding to even sides.
 * Rounding comes last so that the earlier steps work on exact proportions.
 */
#include "Video/ExportOptions/VideoQualityFitting.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

// Within this many pixels of the box a scaled size snaps to it, so float
// error never costs a row.
constexpr double kSnapPixels = 2;

// The small addend absorbs float error: a side of 1079.9999999 still gives 1080 instead of 1078.
double evenSide(double side) { return std::max(2.0, 2.0 * std::floor(side * 0.5 + 0.000001)); }

VideoSize intoBox(VideoSize size, NominalSides sides) {
    const bool landscape = size.width >= size.height;
    const double boxWidth = landscape ? sides.longSide : sides.shortSide;
    const double boxHeight = landscape ? sides.shortSide : sides.longSide;
    if (size.width <= boxWidth && size.height <= boxHeight) return size;
    const double widthRatio = boxWidth / size.width;
    const double heightRatio = boxHeight / size.height;
    VideoSize fitted = widthRatio <= heightRatio ? VideoSize{boxWidth, size.height * boxWidth / size.width}
                                                 : VideoSize{size.width * boxHeight / size.height, boxHeight};
    // A 1922 x 1080 source scales to 1920 x 1078.9 in the p1080 box, which would round down to
    // 1078; snapping gives the full 1920 x 1080.
    if (std::fabs(fitted.width - boxWidth) <= kSnapPixels && std::fabs(fitted.height - boxHeight) <= kSnapPixels)
        fitted = {boxWidth, boxHeight};
    return fitted;
}

} // namespace

VideoSize fittedSize(VideoQuality quality, std::optional<double> cap, VideoSize size) {
    if (!size.isUsable()) return size;
    VideoSize fitted = size;
    if (const auto sides = nominalSides(quality)) fitted = intoBox(size, *sides);
    if (cap && *cap < fitted.longSide()) {
        // The aspect comes from the source, not from the fitted size, which snapping may have
        // altered slightly.
        const double aspect = size.width / size.height;
        fitted = fitted.width >= fitted.height ? VideoSize{*cap, *cap / aspect} : VideoSize{*cap * aspect, *cap};
    }
    return {evenSide(fitted.width), evenSide(fitted.height)};
}

std::optional<VideoQuality> bestAvailable(std::span<const VideoQuality> qualities) {
    if (qualities.empty()) return std::nullopt;
    if (std::ranges::find(qualities, VideoQuality::original) != qualities.end()) return VideoQuality::original;
    return qualities.back();
}

} // namespace tw
