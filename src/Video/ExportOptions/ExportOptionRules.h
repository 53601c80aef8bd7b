#pragma once

#include "Video/ExportOptions/BitrateRange.h"
#include "Video/ExportOptions/ExportSizeRules.h"
#include "Video/ExportOptions/ProExportCapabilities.h"
#include "Video/ExportOptions/ProExportSettings.h"
#include "Video/ExportOptions/ProExportSource.h"
#include "Video/ExportOptions/StorageStatus.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace tw {

// The export options' rules: suggested bitrates, the bitrate range, settings
// normalisation, the storage verdict, free space and the bitrate slider. Every
// export path (the options, batch export, the pro export) uses these, so a
// bitrate never differs between the sheet and the file.
struct ExportOptionRules {
    static constexpr std::int64_t kBitrateCap = 200'000'000;
    static constexpr std::int64_t kMinimumBitrateFloor = 500'000;
    static constexpr double kMinimumBitsPerPixel = 0.04;
    static constexpr std::int64_t kMinimumGap = 1'000'000;
    static constexpr double kMaximumSuggestedMultiple = 2.5;
    static constexpr double kProResBitsPerPixel = 3.55;
    static constexpr double kStorageMarginFactor = 1.15;
    static constexpr std::int64_t kStorageMarginBytes = 200'000'000;
    static constexpr std::int64_t kSliderStep = 100'000;

    // The multiplier of a bitrate for the integer frame rate.
    static double frameRateFactor(std::int64_t fps);
    // H.264 needs more bits than HEVC for the same picture (ProRes has its own rule).
    static double codecFactor(ProExportCodec codec);
    // The source's rate as the rules use it: rounded half away from zero, at
    // least 1 (30 for a rate that is not a number).
    static std::int64_t roundedFrameRate(double fps);

    // Bits per second for a quality; `sourceSize` counts when both sides are positive.
    static std::int64_t suggestedBitrate(VideoQuality quality, std::int64_t fps, ProExportCodec codec, bool isHDR,
                                         std::optional<VideoSize> sourceSize, const ExportSizeRules& sizes);
    // The range for an output of `pixelArea` at `fps`; ProRes has one rate.
    static BitrateRange bitrateRange(ProExportCodec codec, double pixelArea, std::int64_t fps,
                                     std::int64_t suggested);
    // The pixel area the rules price: the target size's when the source size is
    // usable, else the quality's default area.
    static double pixelArea(VideoQuality quality, ProExportCodec codec, VideoSize sourceSize,
                            const ExportSizeRules& sizes);
    // The codecs offered for a resolution of the source, in order.
    static std::vector<ProExportCodec> offeredCodecs(VideoQuality resolution, std::int64_t fps,
                                                     VideoSize sourceSize, const ProExportCapabilities& capabilities,
                                                     const ExportSizeRules& sizes);

    // Settings made consistent with the source and the machine: a resolution
    // the source offers, the source's frame rate, an offered codec and a bitrate
    // inside the range.
    static ProExportSettings suggestedSettings(const ProExportSettings& requested, const ProExportSource& source,
                                               const ProExportCapabilities& capabilities,
                                               const ExportSizeRules& sizes);

    // The free bytes an export needs beyond its estimate to be `ok`.
    static std::int64_t storageThreshold(std::int64_t estimatedBytes);
    static StorageStatus storageStatus(std::int64_t estimatedBytes, std::int64_t freeBytes);

    // Free bytes on the volume holding `path` (its nearest existing folder);
    // none when the volume cannot be read.
    static std::optional<std::int64_t> freeDiskSpace(const std::filesystem::path& path);
    // The volume of the app's documents folder, where exports are written.
    static std::optional<std::int64_t> freeDiskSpace();

    // A logarithmic slider: position 0 gives the minimum, 1 the maximum, 0.5
    // their geometric mean; rounded to the slider step.
    static std::int64_t bitrateForSliderPosition(std::int64_t minimum, std::int64_t maximum, double position);
};

} // namespace tw
