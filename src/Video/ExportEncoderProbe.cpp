#include "Video/ExportEncoderProbe.h"

#include "Video/ExportOptions/VideoQualityFitting.h"

namespace tw {

namespace {

struct ProbeRate {
    int width;
    int height;
    int fps;
};

// Fastest first: the first the H.264 encoder takes sets its pixel rate.
constexpr ProbeRate kH264Ladder[] = {{3840, 2160, 60}, {3840, 2160, 30}, {2560, 1440, 60}, {1920, 1080, 60}};
constexpr int kUHDWidth = 3840;
constexpr int kUHDHeight = 2160;
constexpr int kProbeRate = 30;

} // namespace

VideoCodec videoCodec(ProExportCodec codec) {
    switch (codec) {
    case ProExportCodec::hevc: return VideoCodec::hevc;
    case ProExportCodec::h264: return VideoCodec::h264;
    case ProExportCodec::proRes: return VideoCodec::proRes;
    }
    return VideoCodec::hevc;
}

ExportEncoderProbe::ExportEncoderProbe(std::shared_ptr<EncoderProbe> encoders) : encoders_(std::move(encoders)) {}

ExportEncoderProbe& ExportEncoderProbe::shared() {
    static ExportEncoderProbe probe;
    return probe;
}

bool ExportEncoderProbe::canEncode(ProExportCodec codec, int width, int height, int fps) {
    if (width <= 0 || height <= 0 || fps <= 0) return false;
    return encoders_->canEncode(videoCodec(codec), width, height, fps);
}

ProExportCapabilities ExportEncoderProbe::probe() {
    ProExportCapabilities capabilities;
    for (const ProbeRate& rate : kH264Ladder) {
        if (encoders_->canEncode(VideoCodec::h264, rate.width, rate.height, rate.fps)) {
            capabilities.maxH264PixelsPerSecond = double(rate.width) * rate.height * rate.fps;
            break;
        }
    }
    capabilities.supportsMain10Encode = encoders_->canEncode(VideoCodec::hevc, kUHDWidth, kUHDHeight, kProbeRate, 10);
    capabilities.supportsProRes = encoders_->canEncode(VideoCodec::proRes, kUHDWidth, kUHDHeight, kProbeRate);
    return capabilities;
}

ProExportCapabilities ExportEncoderProbe::cached() {
    std::lock_guard guard(lock_);
    if (!cached_) cached_ = probe();
    return *cached_;
}

ExportSizeRules ExportEncoderProbe::sizeRules() {
    return ExportSizeRules(
        [this](ProExportCodec codec, int width, int height, int fps) { return canEncode(codec, width, height, fps); });
}

VideoSize ExportEncoderProbe::largestExportSize(VideoSize source) {
    std::vector<ProExportCodec> codecs{ProExportCodec::hevc, ProExportCodec::h264};
    if (cached().supportsProRes) codecs.push_back(ProExportCodec::proRes);
    const ExportSizeRules rules = sizeRules();
    for (const ProExportCodec codec : codecs)
        for (const VideoQuality quality : rules.available(source, false)) rules.targetSize(quality, codec, source);
    return fittedSize(VideoQuality::original, 3840, rules.maxExportSize(ProExportCodec::hevc, source));
}

} // namespace tw
