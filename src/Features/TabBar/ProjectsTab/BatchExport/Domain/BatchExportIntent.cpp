#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportIntent.h"

#include "Video/ExportOptions/ExportOptionRules.h"
#include "Video/ExportOptions/SafeTruncation.h"
#include "Video/StandardExportPreset.h"

#include <algorithm>
#include <ranges>

namespace tw {

namespace {

// A quality still counts as within a cap a tenth above the cap's nominal box.
constexpr double kCapMargin = 1.1;
constexpr std::int64_t kStartBitrate = 16'000'000;

double capLimit(VideoQuality cap) { return static_cast<double>(rank(cap)) * kCapMargin; }

VideoSize fittedForCap(VideoQuality quality, const BatchExportIntent& intent, const ProExportSource& source,
                       const ExportSizeRules& sizes) {
    return intent.isPro ? sizes.targetSize(quality, intent.codec, source.naturalSize)
                        : sizes.standardSize(quality, source.naturalSize);
}

VideoQuality chosenQuality(const BatchExportIntent& intent, const ProExportSource& source,
                           const ExportSizeRules& sizes) {
    const auto candidates = sizes.available(source.naturalSize, !intent.isPro);
    if (candidates.empty()) return intent.isPro ? VideoQuality::original : VideoQuality::p1080;
    if (intent.cap == VideoQuality::original) return candidates.back();
    const double limit = capLimit(intent.cap);
    for (const VideoQuality quality : std::views::reverse(candidates))
        if (fittedForCap(quality, intent, source, sizes).area() <= limit) return quality;
    return candidates.front();
}

// Priced as the standard export writes it: H.264 up to 1080p, at its higher rate.
BatchExportPlan standardPlan(VideoQuality quality, const ProExportSource& source, const ExportSizeRules& sizes) {
    const StandardExportOutput written = StandardExportPreset::output(
        quality, source.naturalSize, ExportOptionRules::roundedFrameRate(source.fps), source.isHDR, false, sizes);
    return {.quality = quality,
            .proSettings = std::nullopt,
            .outputSize = written.size,
            .estimatedBytes = source.estimatedBytes(written.bitrate)};
}

// The level moves the suggested bitrate within what the picture can carry.
std::int64_t leveledBitrate(const ProExportSettings& settings, double factor, const ProExportSource& source,
                            const ExportSizeRules& sizes) {
    const double pixels = ExportOptionRules::pixelArea(settings.resolution, settings.codec, source.naturalSize, sizes);
    const double fps = static_cast<double>(settings.fps);
    const std::int64_t suggested = ExportOptionRules::suggestedBitrate(
        settings.resolution, settings.fps, settings.codec, source.isHDR, source.naturalSize, sizes);
    const std::int64_t floor = std::max(truncatedInt64(pixels * fps * ExportOptionRules::kMinimumBitsPerPixel),
                                        ExportOptionRules::kMinimumBitrateFloor);
    const std::int64_t ceiling = std::max(
        floor + ExportOptionRules::kMinimumGap,
        std::min(ExportOptionRules::kBitrateCap,
                 std::max(truncatedInt64(pixels * fps),
                          truncatedInt64(ExportOptionRules::kMaximumSuggestedMultiple *
                                         static_cast<double>(suggested)))));
    return std::min(ceiling, std::max(floor, truncatedInt64(factor * static_cast<double>(suggested))));
}

BatchExportPlan proPlan(const BatchExportIntent& intent, VideoQuality quality, const ProExportSource& source,
                        const BatchExportEncoders& encoders) {
    const ProExportSettings requested{intent.codec, quality, 30, kStartBitrate, true, false};
    ProExportSettings settings =
        ExportOptionRules::suggestedSettings(requested, source, encoders.capabilities(), encoders.sizes);
    if (intent.bitrateLevel != BatchExportIntent::BitrateLevel::mid && settings.codec != ProExportCodec::proRes) {
        settings.bitrate =
            leveledBitrate(settings, BatchExportIntent::factor(intent.bitrateLevel), source, encoders.sizes);
        settings.followsSuggested = false;
    }
    return {.quality = quality,
            .proSettings = settings,
            .outputSize = encoders.sizes.targetSize(settings.resolution, settings.codec, source.naturalSize),
            .estimatedBytes = source.estimatedBytes(settings.bitrate)};
}

} // namespace

double BatchExportIntent::factor(BitrateLevel level) {
    switch (level) {
    case BitrateLevel::low: return 0.5;
    case BitrateLevel::mid: return 1.0;
    case BitrateLevel::high: return 2.0;
    }
    return 1.0;
}

BatchExportPlan BatchExportIntent::plan(const ProExportSource& source, const BatchExportEncoders& encoders) const {
    const VideoQuality quality = chosenQuality(*this, source, encoders.sizes);
    if (!isPro) return standardPlan(quality, source, encoders.sizes);
    return proPlan(*this, quality, source, encoders);
}

} // namespace tw
