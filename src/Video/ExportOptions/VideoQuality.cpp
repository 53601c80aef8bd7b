/*
 * Holds the numbers of each quality in one table and answers lookups from it by enum value.
 * referenceBitrate also reads the table as a curve, taking the boxed rows as points of pixel count
 * against bitrate and interpolating between them. The long-side caps are the exception: they sit
 * in a switch of their own, because p2K's cap differs from its box.
 */
#include "Video/ExportOptions/VideoQuality.h"

#include <limits>

namespace tw {

namespace {

// One row per quality: every per-quality number lives here. The anchors of the
// reference bitrate are the first five rows.
struct QualityRow {
    std::string_view name;
    double shortSide;
    double longSide;
    // Also the anchor's pixel count in referenceBitrate, so it must rise strictly from row to row;
    // two equal neighbours would divide by zero there.
    std::int64_t rank;
    double defaultArea;
    std::int64_t sdrBitrate;
    std::int64_t hdrBitrate;
    std::int64_t proResBitsPerFrame;
};

// Rows must stay in the enum's declaration order, because row() uses the enum value as the index.
constexpr std::array<QualityRow, 6> rows{{
    {"p540", 540, 960, 518'400, 518'400, 4'000'000, 6'000'000, 1'840'320},
    {"p720", 720, 1280, 921'600, 921'600, 8'000'000, 12'000'000, 3'271'680},
    {"p1080", 1080, 1920, 2'073'600, 2'073'600, 16'000'000, 24'000'000, 7'361'280},
    {"p2K", 1440, 2560, 3'686'400, 3'686'400, 30'000'000, 45'000'000, 13'086'720},
    {"p4K", 2160, 3840, 8'294'400, 8'294'400, 60'000'000, 90'000'000, 29'445'120},
    {"original", 0, 0, std::numeric_limits<std::int32_t>::max(), 8'294'400, 60'000'000, 90'000'000, 29'445'120},
}};

const QualityRow& row(VideoQuality quality) { return rows[static_cast<std::size_t>(quality)]; }

double anchorBitrate(std::size_t i, bool high) {
    return static_cast<double>(high ? rows[i].hdrBitrate : rows[i].sdrBitrate);
}

} // namespace

std::string_view codingName(VideoQuality quality) { return row(quality).name; }

VideoQuality videoQualityFromCoding(std::string_view text) {
    for (const VideoQuality quality : allVideoQualities)
        if (row(quality).name == text) return quality;
    return VideoQuality::p1080;
}

std::int64_t rank(VideoQuality quality) { return row(quality).rank; }

std::optional<NominalSides> nominalSides(VideoQuality quality) {
    if (quality == VideoQuality::original) return std::nullopt;
    return NominalSides{row(quality).shortSide, row(quality).longSide};
}

std::optional<double> longSideCap(VideoQuality quality) {
    switch (quality) {
    case VideoQuality::p540: return 960;
    case VideoQuality::p720: return 1280;
    case VideoQuality::p1080: return 1920;
    case VideoQuality::p2K:
    case VideoQuality::p4K: return 3840;
    case VideoQuality::original: return std::nullopt;
    }
    return std::nullopt;
}

double defaultPixelArea(VideoQuality quality) { return row(quality).defaultArea; }

std::int64_t tableBitrate(VideoQuality quality, bool isHDR) {
    return isHDR ? row(quality).hdrBitrate : row(quality).sdrBitrate;
}

std::int64_t proResBitsPerFrame(VideoQuality quality) { return row(quality).proResBitsPerFrame; }

double referenceBitrate(double pixels, bool high) {
    // Stops at p4K. The `original` row has a placeholder rank of INT32_MAX and would flatten the
    // curve if it were an anchor.
    constexpr std::size_t last = boxedVideoQualities.size() - 1;
    const double first = static_cast<double>(rows[0].rank);
    if (pixels <= first) return pixels * anchorBitrate(0, high) / first;
    const double lastPixels = static_cast<double>(rows[last].rank);
    if (pixels >= lastPixels) return pixels * anchorBitrate(last, high) / lastPixels;
    // The two returns above leave pixels strictly between the first and last anchors, so the
    // search ends inside the table. For 2,880,000 pixels in SDR it stops at p2K: halfway from
    // 2,073,600 to 3,686,400, giving 16,000,000 + 0.5 * 14,000,000 = 23,000,000.
    std::size_t upper = 1;
    while (static_cast<double>(rows[upper].rank) < pixels) ++upper;
    const double p0 = static_cast<double>(rows[upper - 1].rank);
    const double p1 = static_cast<double>(rows[upper].rank);
    const double b0 = anchorBitrate(upper - 1, high);
    return b0 + (pixels - p0) / (p1 - p0) * (anchorBitrate(upper, high) - b0);
}

} // namespace tw
