#include "Features/TabBar/ProjectsTab/ExportOptions/Domain/ExportOptionState.h"

#include "Platform/Foundation/Localizer.h"
#include "UI/Core/LocalizedFormat.h"
#include "Video/ExportEncoderProbe.h"
#include "Video/ExportOptions/ExportOptionRules.h"
#include "Video/ExportOptions/ExportSizeText.h"
#include "Video/ExportOptions/SafeTruncation.h"
#include "Video/ExportOptions/VideoQualityFitting.h"
#include "Video/StandardExportPreset.h"

#include <algorithm>

namespace tw {

namespace {

bool contains(const std::vector<ProExportCodec>& codecs, ProExportCodec codec) {
    return std::ranges::find(codecs, codec) != codecs.end();
}

std::string decimal(double value) { return std::to_string(truncatedInt64(value)); }

} // namespace

ExportOptionInputs ExportOptionInputs::withMachineEncoders(std::optional<Asset> asset, CropState crop,
                                                           std::optional<TrimRange> trim,
                                                           std::vector<VideoQuality> availableResolutions) {
    ExportEncoderProbe& encoders = ExportEncoderProbe::shared();
    return {.capabilities = encoders.cached(),
            .sizes = encoders.sizeRules(),
            .asset = std::move(asset),
            .crop = std::move(crop),
            .trim = std::move(trim),
            .availableResolutions = std::move(availableResolutions)};
}

ExportOptionState::ExportOptionState(ExportOptionInputs inputs, UserDefaults& defaults)
    : preferredCodec(UserDefault<ProExportCodec>::stored(defaults, std::string(kPreferredExportCodecKey),
                                                         ProExportCodec::hevc)),
      preferredExportTab(UserDefault<ExportOptionsTab>::stored(defaults, std::string(kPreferredExportTabKey),
                                                               ExportOptionsTab::standard)),
      capabilities(inputs.capabilities), asset(std::move(inputs.asset)), sizes(std::move(inputs.sizes)) {
    tabStorage_.value = preferredExportTab.wrappedValue();
    selectedQualityStorage_.value = bestAvailable(inputs.availableResolutions).value_or(VideoQuality::p540);
    cropStorage_.value = inputs.crop;
    trimStorage_.value = inputs.trim;
    availableResolutionsStorage_.value = std::move(inputs.availableResolutions);
}

std::string resolutionLabel(VideoQuality quality) {
    switch (quality) {
    case VideoQuality::p540: return "540P";
    case VideoQuality::p720: return "720P";
    case VideoQuality::p1080: return "1080P";
    case VideoQuality::p2K: return "1440P";
    case VideoQuality::p4K: return "4K";
    case VideoQuality::original: break;
    }
    return localized("export.options.resolution_original");
}

std::vector<std::string> ExportOptionState::proResolutionLabels() const {
    std::vector<std::string> labels;
    for (const VideoQuality quality : availableResolutionsPro()) labels.push_back(resolutionLabel(quality));
    return labels;
}

std::vector<ProExportCodec> ExportOptionState::availableCodecs() const {
    const auto& source = exportSource();
    if (!source) return {ProExportCodec::hevc};
    const ProExportSettings& s = settings();
    return ExportOptionRules::offeredCodecs(s.resolution, s.fps, source->naturalSize, capabilities, sizes);
}

std::optional<std::string> ExportOptionState::codecNote() const {
    const auto& source = exportSource();
    if (!source) return std::nullopt;
    const ProExportSettings& s = settings();
    if (s.resolution == VideoQuality::original) {
        const VideoSize largest = sizes.maxExportSize(s.codec, source->naturalSize);
        if (largest != fittedSize(VideoQuality::original, std::nullopt, source->naturalSize)) {
            const std::string width = decimal(largest.width), height = decimal(largest.height);
            return formatLocalized(localized("export.options.encoder_limit"), {width, height});
        }
    }
    if (!contains(availableCodecs(), ProExportCodec::h264)) return localized("export.options.codec_inavailable");
    if ((source->isHDR || source->is10Bit) && s.codec == ProExportCodec::h264)
        return localized("export.options.codec_h264_warning");
    return std::nullopt;
}

double ExportOptionState::pixelCount(VideoQuality resolution, ProExportCodec codec) const {
    const VideoSize size = exportSource() ? exportSource()->naturalSize : VideoSize{};
    return ExportOptionRules::pixelArea(resolution, codec, size, sizes);
}

BitrateRange ExportOptionState::bitrateRange() const {
    const ProExportSettings& s = settings();
    const std::int64_t fps = std::max<std::int64_t>(s.fps, 1);
    return ExportOptionRules::bitrateRange(s.codec, pixelCount(s.resolution, s.codec), fps, suggestedBitrate());
}

std::int64_t ExportOptionState::suggestedBitrate() const {
    const ProExportSettings& s = settings();
    const auto& source = exportSource();
    const std::optional<VideoSize> size = source ? std::optional(source->naturalSize) : std::nullopt;
    return ExportOptionRules::suggestedBitrate(s.resolution, s.fps, s.codec, source && source->isHDR, size, sizes);
}

std::optional<std::int64_t> ExportOptionState::estimatedOutputBytes() const {
    const auto& source = exportSource();
    if (!source) return std::nullopt;
    if (tab() == ExportOptionsTab::pro) return source->estimatedBytes(settings().bitrate);
    // The standard tab's qualities up to 1080p are written as H.264, at its higher rate.
    const StandardExportOutput written =
        StandardExportPreset::output(selectedQuality(), source->naturalSize,
                                     ExportOptionRules::roundedFrameRate(source->fps), source->isHDR, false, sizes);
    return source->estimatedBytes(written.bitrate);
}

std::optional<std::string> ExportOptionState::storageNote() const {
    const auto estimate = estimatedOutputBytes();
    const auto& free = freeDiskSpace();
    if (!estimate || !free) return std::nullopt;
    switch (ExportOptionRules::storageStatus(*estimate, *free)) {
    case StorageStatus::full: {
        const std::string missing = exportSizeText(ExportOptionRules::storageThreshold(*estimate) - *free);
        return formatLocalized(localized("export.options.storage_full"), {missing});
    }
    case StorageStatus::warning: return localized("export.options.storage_warning");
    case StorageStatus::ok: break;
    }
    return std::nullopt;
}

ProExportSettings ExportOptionState::normalized(const ProExportSettings& requested) const {
    return ExportOptionRules::suggestedSettings(requested, exportSource().value_or(ProExportSource{}), capabilities,
                                                sizes);
}

bool operator==(const ExportOptionState& a, const ExportOptionState& b) {
    const auto assetURL = [](const ExportOptionState& s) {
        return s.asset ? std::optional(s.asset->url()) : std::nullopt;
    };
    return a.preferredCodec == b.preferredCodec && a.preferredExportTab == b.preferredExportTab &&
           a.tabStorage_ == b.tabStorage_ && a.selectedQualityStorage_ == b.selectedQualityStorage_ &&
           a.settingsStorage_ == b.settingsStorage_ && a.exportSourceStorage_ == b.exportSourceStorage_ &&
           a.capabilities == b.capabilities && a.freeDiskSpaceStorage_ == b.freeDiskSpaceStorage_ &&
           a.allowsProStorage_ == b.allowsProStorage_ && assetURL(a) == assetURL(b) &&
           a.cropStorage_ == b.cropStorage_ && a.trimStorage_ == b.trimStorage_ &&
           a.availableResolutionsStorage_ == b.availableResolutionsStorage_ &&
           a.availableResolutionsProStorage_ == b.availableResolutionsProStorage_;
}

} // namespace tw
