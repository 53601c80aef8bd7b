#include "Video/ExportOptions/ExportOptionRules.h"

#include "Platform/Foundation/AppPaths.h"
#include "Platform/Foundation/VolumeSpace.h"
#include "Video/ExportOptions/SafeTruncation.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace tw {

namespace {

// Beyond any real clip; keeps the integer figures finite.
constexpr double kLargestFrameRate = 1000;

std::vector<VideoQuality> offeredResolutions(const ProExportSource& source, const ExportSizeRules& sizes) {
    // Without a size there is nothing to fit, so nothing is offered.
    if (!source.naturalSize.isUsable()) return {};
    return sizes.available(source.naturalSize, false);
}

VideoQuality chosenResolution(VideoQuality requested, const std::vector<VideoQuality>& offered) {
    if (std::ranges::find(offered, requested) != offered.end()) return requested;
    return offered.empty() ? VideoQuality::p1080 : offered.back();
}

std::int64_t chosenBitrate(const ProExportSettings& requested, std::int64_t suggested, const BitrateRange& range) {
    const std::int64_t wanted = requested.followsSuggested ? suggested
                                : requested.followsMinimum ? range.minimum
                                                           : requested.bitrate;
    return range.clamp(wanted);
}

} // namespace

double ExportOptionRules::frameRateFactor(std::int64_t fps) {
    if (fps < 25) return 0.9;
    if (fps == 25) return 0.92;
    if (fps <= 40) return 1.0;
    if (fps <= 55) return 1.4;
    return 1.5;
}

double ExportOptionRules::codecFactor(ProExportCodec codec) { return codec == ProExportCodec::h264 ? 1.6 : 1.0; }

std::int64_t ExportOptionRules::roundedFrameRate(double fps) {
    if (std::isnan(fps)) return 30;
    return static_cast<std::int64_t>(std::clamp(std::round(fps), 1.0, kLargestFrameRate));
}

std::int64_t ExportOptionRules::suggestedBitrate(VideoQuality quality, std::int64_t fps, ProExportCodec codec,
                                                 bool isHDR, std::optional<VideoSize> sourceSize,
                                                 const ExportSizeRules& sizes) {
    const bool usable = sourceSize && sourceSize->isUsable();
    if (codec == ProExportCodec::proRes) {
        const double bitsPerFrame = usable ? sizes.targetSize(quality, codec, *sourceSize).area() * kProResBitsPerPixel
                                           : static_cast<double>(proResBitsPerFrame(quality));
        return truncatedInt64(bitsPerFrame * static_cast<double>(std::max<std::int64_t>(fps, 1)));
    }
    const double base = usable ? baseBitrate(sizes.targetSize(quality, codec, *sourceSize).area(), isHDR)
                               : static_cast<double>(tableBitrate(quality, isHDR));
    const std::int64_t bitrate = truncatedInt64(codecFactor(codec) * (base * frameRateFactor(fps)));
    return std::min(bitrate, kBitrateCap);
}

BitrateRange ExportOptionRules::bitrateRange(ProExportCodec codec, double pixelArea, std::int64_t fps,
                                             std::int64_t suggested) {
    const double rate = static_cast<double>(fps);
    if (codec == ProExportCodec::proRes) {
        const std::int64_t proRes = truncatedInt64(pixelArea * kProResBitsPerPixel * rate);
        return {proRes, proRes};
    }
    const double pixelRate = pixelArea * rate;
    const std::int64_t minimum = std::max(kMinimumBitrateFloor, truncatedInt64(pixelRate * kMinimumBitsPerPixel));
    const std::int64_t ceiling =
        std::max(truncatedInt64(pixelRate),
                 truncatedInt64(static_cast<double>(suggested) * kMaximumSuggestedMultiple));
    return {minimum, std::max(minimum + kMinimumGap, std::min(kBitrateCap, ceiling))};
}

double ExportOptionRules::pixelArea(VideoQuality quality, ProExportCodec codec, VideoSize sourceSize,
                                    const ExportSizeRules& sizes) {
    if (!sourceSize.isUsable()) return defaultPixelArea(quality);
    return sizes.targetSize(quality, codec, sourceSize).area();
}

std::vector<ProExportCodec> ExportOptionRules::offeredCodecs(VideoQuality resolution, std::int64_t fps,
                                                             VideoSize sourceSize,
                                                             const ProExportCapabilities& capabilities,
                                                             const ExportSizeRules& sizes) {
    std::vector<ProExportCodec> offered{ProExportCodec::hevc};
    const bool original = resolution == VideoQuality::original;
    const auto largestHEVC = [&] { return sizes.maxExportSize(ProExportCodec::hevc, sourceSize); };
    const VideoSize h264Size = sizes.targetSize(resolution, ProExportCodec::h264, sourceSize);
    if (h264Size.area() * static_cast<double>(fps) <= capabilities.maxH264PixelsPerSecond &&
        (!original || h264Size == largestHEVC()))
        offered.push_back(ProExportCodec::h264);
    if (capabilities.supportsProRes &&
        (!original || sizes.maxExportSize(ProExportCodec::proRes, sourceSize) == largestHEVC()))
        offered.push_back(ProExportCodec::proRes);
    return offered;
}

ProExportSettings ExportOptionRules::suggestedSettings(const ProExportSettings& requested,
                                                       const ProExportSource& source,
                                                       const ProExportCapabilities& capabilities,
                                                       const ExportSizeRules& sizes) {
    ProExportSettings settings = requested;
    settings.resolution = chosenResolution(requested.resolution, offeredResolutions(source, sizes));
    settings.fps = roundedFrameRate(source.fps);
    const auto codecs = offeredCodecs(settings.resolution, settings.fps, source.naturalSize, capabilities, sizes);
    settings.codec = std::ranges::find(codecs, requested.codec) != codecs.end() ? requested.codec : ProExportCodec::hevc;

    const double area = pixelArea(settings.resolution, settings.codec, source.naturalSize, sizes);
    const std::int64_t suggested = suggestedBitrate(settings.resolution, settings.fps, settings.codec, source.isHDR,
                                                    source.naturalSize, sizes);
    const BitrateRange range = bitrateRange(settings.codec, area, settings.fps, suggested);
    settings.bitrate = chosenBitrate(requested, suggested, range);
    return settings;
}

std::int64_t ExportOptionRules::storageThreshold(std::int64_t estimatedBytes) {
    return truncatedInt64(static_cast<double>(estimatedBytes) * kStorageMarginFactor) + kStorageMarginBytes;
}

StorageStatus ExportOptionRules::storageStatus(std::int64_t estimatedBytes, std::int64_t freeBytes) {
    if (freeBytes < estimatedBytes) return StorageStatus::full;
    if (freeBytes < storageThreshold(estimatedBytes)) return StorageStatus::warning;
    return StorageStatus::ok;
}

std::optional<std::int64_t> ExportOptionRules::freeDiskSpace(const std::filesystem::path& path) {
    // The folder may not exist yet (nothing is created before the first export).
    return availableBytesOnVolume(path);
}

std::optional<std::int64_t> ExportOptionRules::freeDiskSpace() { return freeDiskSpace(AppPaths::shared().documents()); }

std::int64_t ExportOptionRules::bitrateForSliderPosition(std::int64_t minimum, std::int64_t maximum, double position) {
    // A non-positive end has no logarithm; the slider's ends are never below 1 bit per second.
    const double low = std::log(static_cast<double>(std::max<std::int64_t>(minimum, 1)));
    const double high = std::log(static_cast<double>(std::max<std::int64_t>(maximum, 1)));
    const double t = position > 0 ? std::min(position, 1.0) : 0.0;
    const double bitrate = std::exp(low + t * (high - low));
    return truncatedInt64(std::round(bitrate / static_cast<double>(kSliderStep))) * kSliderStep;
}

} // namespace tw
