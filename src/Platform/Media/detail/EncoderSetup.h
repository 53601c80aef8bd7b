#pragma once

#include "Platform/Media/VideoEncoderSettings.h"
#include "Platform/Media/detail/FFmpeg.h"

namespace tw::media_detail {

const char* encoderName(VideoCodec codec);
AVPixelFormat encoderPixelFormat(const VideoEncoderSettings& settings);

// The track time base for a frame duration: at least 600 ticks a second and
// a whole number of ticks per frame (1/600 at 30 fps, 1/30000 at 29.97).
struct FrameClock {
    AVRational timeBase;
    std::int64_t ticksPerFrame;
};
std::optional<FrameClock> frameClockFor(const MediaTime& frameDuration);

// An opened libx265 / libx264 / prores_ks context for the settings.
std::expected<CodecContextPtr, MediaError> openVideoEncoder(const VideoEncoderSettings& settings, bool globalHeader,
                                                            const std::filesystem::path& file);

} // namespace tw::media_detail
