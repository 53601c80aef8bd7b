#include "Platform/Media/EncoderCapabilities.h"

#include "Platform/Media/detail/EncoderSetup.h"

namespace tw {

using namespace media_detail;

EncoderProbe::EncoderProbe() : EncoderProbe(&EncoderProbe::trialOpen, &EncoderProbe::encoderExists) {}

EncoderProbe::EncoderProbe(Trial trial, Lookup lookup) : trial_(std::move(trial)), lookup_(std::move(lookup)) {}

bool EncoderProbe::trialOpen(const VideoEncoderSettings& settings) {
    return openVideoEncoder(settings, true, {}).has_value();
}

bool EncoderProbe::encoderExists(const char* encoderName) { return avcodec_find_encoder_by_name(encoderName) != nullptr; }

bool EncoderProbe::canEncode(VideoCodec codec, int width, int height, int fps, int bitDepth) {
    const std::string key = std::string(videoCodecName(codec)) + "-" + std::to_string(width) + "x" + std::to_string(height) +
                            "@" + std::to_string(fps) + "/" + std::to_string(bitDepth);
    {
        std::lock_guard guard(lock_);
        if (const auto found = answers_.find(key); found != answers_.end()) return found->second;
    }
    // The trial runs outside the lock; two threads may try the same key and store the same answer.
    VideoEncoderSettings settings;
    settings.codec = codec;
    settings.width = width;
    settings.height = height;
    settings.frameDuration = MediaTime::make(1, std::max(fps, 1));
    settings.bitDepth = bitDepth;
    settings.preset = "ultrafast";
    const bool answer = lookup_(encoderName(codec)) && trial_(settings);
    std::lock_guard guard(lock_);
    answers_[key] = answer;
    return answer;
}

EncoderCapabilities::Size EncoderProbe::largest(VideoCodec codec) {
    static constexpr EncoderCapabilities::Size ladder[] = {{8192, 4320}, {7680, 4320}, {4096, 2160}, {3840, 2160}, {1920, 1080}};
    for (const auto& size : ladder)
        if (canEncode(codec, size.width, size.height, 30)) return size;
    return {};
}

EncoderCapabilities EncoderProbe::capabilities() {
    {
        std::lock_guard guard(lock_);
        if (cached_) return *cached_;
    }
    EncoderCapabilities c;
    c.hasHEVC = lookup_("libx265");
    c.hasH264 = lookup_("libx264");
    c.hasProRes = lookup_("prores_ks");
    c.hasAAC = lookup_("aac");
    if (c.hasHEVC) c.maxHEVCSize = largest(VideoCodec::hevc);
    if (c.hasH264) c.maxH264Size = largest(VideoCodec::h264);
    if (c.hasProRes) c.maxProResSize = largest(VideoCodec::proRes);
    c.supportsMain10Encode = c.hasHEVC && canEncode(VideoCodec::hevc, 1920, 1080, 30, 10);
    std::lock_guard guard(lock_);
    if (!cached_) cached_ = c;
    return *cached_;
}

} // namespace tw
