#pragma once

#include "Platform/Foundation/MediaTimeRange.h"
#include "Video/ExportOptions/BitrateRange.h"
#include "Video/ExportOptions/ProExportSettings.h"
#include "Video/ExportOptions/VideoSize.h"
#include "Video/ProExportError.h"
#include "Video/Trim/TrimRange.h"

#include <cstdint>
#include <optional>

namespace tw {

// The part of the clip a pro export writes. `applied` when it is not the whole
// clip from zero, so the reader and the writer's session must be given it.
struct ProExportRange {
    MediaTimeRange range;
    bool applied = false;
};

// The trim (or the whole clip), starting later when the first media segment
// begins inside it.
ProExportRange proExportRange(const std::optional<TrimRange>& trim, const MediaTime& duration,
                              const MediaTime& firstMediaSegmentStart);

// Pixels the bitrate rules price: the target's, or the resolution's nominal
// area when the source size is not usable.
std::int64_t proExportPixelCount(VideoSize target, VideoSize source, VideoQuality resolution);

// The requested (or suggested) bitrate clamped into the export options' range.
std::int64_t proExportBitrate(const ProExportSettings& settings, std::int64_t pixels, std::int64_t fps,
                              std::int64_t suggested);

// Video bitrate plus an audio allowance, over the range, in bytes.
std::int64_t proExportNeededBytes(std::int64_t bitrate, double rangeSeconds);

// Unknown free space lets the export go; less than the estimate stops it.
std::optional<ProExportError> checkProExportDiskSpace(std::int64_t neededBytes, std::optional<std::int64_t> freeBytes);

} // namespace tw
