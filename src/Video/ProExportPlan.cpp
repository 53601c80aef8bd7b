/*
 * Computes the figures an export is planned with, without keeping any state. The pixel count
 * prices the bitrate, the bitrate and the range's length give the byte estimate, and that estimate
 * is checked against the free space.
 */
#include "Video/ProExportPlan.h"

#include "Video/ExportOptions/ExportOptionRules.h"

namespace tw {

namespace {
constexpr std::int64_t kAudioAllowanceBitsPerSecond = 320'000;
}

ProExportRange proExportRange(const std::optional<TrimRange>& trim, const MediaTime& duration,
                              const MediaTime& firstMediaSegmentStart) {
    MediaTime start = trim ? trim->start : MediaTime::zero;
    MediaTime end = trim ? trim->end : duration;
    // Moved only when the segment begins strictly inside the range: with a trim of 2 s to 10 s, a
    // segment at 3 s gives 3 s to 10 s, while one at 12 s changes nothing and cannot empty the
    // range.
    if (firstMediaSegmentStart.isNumeric() && firstMediaSegmentStart > start && firstMediaSegmentStart < end)
        start = firstMediaSegmentStart;
    ProExportRange result{MediaTimeRange::fromStartEnd(start, end), false};
    // Any trim counts as applied, even one that spans the whole clip.
    result.applied = trim.has_value() || start > MediaTime::zero;
    return result;
}

std::int64_t proExportPixelCount(VideoSize target, VideoSize source, VideoQuality resolution) {
    if (source.isUsable()) return static_cast<std::int64_t>(target.width) * static_cast<std::int64_t>(target.height);
    switch (resolution) {
    case VideoQuality::p540: return 518'400;
    case VideoQuality::p720: return 921'600;
    case VideoQuality::p1080: return 2'073'600;
    case VideoQuality::p2K: return 3'686'400;
    case VideoQuality::p4K:
    case VideoQuality::original: return 8'294'400;
    }
    return 8'294'400;
}

std::int64_t proExportBitrate(const ProExportSettings& settings, std::int64_t pixels, std::int64_t fps,
                              std::int64_t suggested) {
    const BitrateRange range =
        ExportOptionRules::bitrateRange(settings.codec, static_cast<double>(pixels), fps, suggested);
    // The suggested bitrate is clamped as well, not just the user's.
    return range.clamp(settings.followsSuggested ? suggested : settings.bitrate);
}

std::int64_t proExportNeededBytes(std::int64_t bitrate, double rangeSeconds) {
    // The factor turns bits into bytes: 10,000,000 bit/s over 10 s gives 12,900,000 bytes with the
    // audio allowance.
    return static_cast<std::int64_t>(static_cast<double>(bitrate + kAudioAllowanceBitsPerSecond) * rangeSeconds *
                                     0.125);
}

std::optional<ProExportError> checkProExportDiskSpace(std::int64_t neededBytes, std::optional<std::int64_t> freeBytes) {
    if (!freeBytes || ExportOptionRules::storageStatus(neededBytes, *freeBytes) != StorageStatus::full)
        return std::nullopt;
    return ProExportError::insufficientDiskSpace(neededBytes, *freeBytes);
}

} // namespace tw
