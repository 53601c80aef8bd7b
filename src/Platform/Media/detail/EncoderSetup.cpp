#include "Platform/Media/detail/EncoderSetup.h"

#include "Platform/Media/detail/ColorMapping.h"

#include <numeric>
#include <string>

namespace tw::media_detail {

const char* encoderName(VideoCodec codec) {
    switch (codec) {
    case VideoCodec::hevc: return "libx265";
    case VideoCodec::h264: return "libx264";
    case VideoCodec::proRes: return "prores_ks";
    }
    return "";
}

AVPixelFormat encoderPixelFormat(const VideoEncoderSettings& settings) {
    switch (settings.codec) {
    case VideoCodec::hevc: return settings.bitDepth > 8 ? AV_PIX_FMT_YUV420P10LE : AV_PIX_FMT_YUV420P;
    case VideoCodec::h264: return AV_PIX_FMT_YUV420P;
    case VideoCodec::proRes: return AV_PIX_FMT_YUV422P10LE;
    }
    return AV_PIX_FMT_NONE;
}

std::optional<FrameClock> frameClockFor(const MediaTime& frameDuration) {
    if (!frameDuration.isNumeric() || frameDuration.value <= 0) return std::nullopt;
    const std::int64_t g = std::gcd(frameDuration.value, static_cast<std::int64_t>(frameDuration.timescale));
    const std::int64_t value = frameDuration.value / g;
    const std::int64_t scale = frameDuration.timescale / g;
    const std::int64_t k = scale >= 600 ? 1 : (600 + scale - 1) / scale;
    if (scale * k > INT32_MAX) return std::nullopt;
    return FrameClock{AVRational{1, static_cast<int>(scale * k)}, value * k};
}

namespace {

MediaError rejected(const std::filesystem::path& file, const std::string& why) {
    return MediaError{MediaErrorCode::encoderRejectedSettings, file, why};
}

void setCodecOptions(AVCodecContext* context, const VideoEncoderSettings& s) {
    switch (s.codec) {
    case VideoCodec::hevc: {
        av_opt_set(context->priv_data, "preset", s.preset.c_str(), 0);
        av_opt_set(context->priv_data, "x265-params", "log-level=error", 0);
        context->codec_tag = MKTAG('h', 'v', 'c', '1');
        break;
    }
    case VideoCodec::h264:
        av_opt_set(context->priv_data, "preset", s.preset.c_str(), 0);
        context->codec_tag = MKTAG('a', 'v', 'c', '1');
        break;
    case VideoCodec::proRes:
        av_opt_set(context->priv_data, "profile", s.proResProfile == ProResProfile::proRes422HQ ? "hq" : "standard", 0);
        av_opt_set(context->priv_data, "vendor", "apl0", 0);
        break;
    }
}

} // namespace

std::expected<CodecContextPtr, MediaError> openVideoEncoder(const VideoEncoderSettings& s, bool globalHeader,
                                                            const std::filesystem::path& file) {
    const AVCodec* codec = avcodec_find_encoder_by_name(encoderName(s.codec));
    if (!codec) return std::unexpected(MediaError{MediaErrorCode::encoderUnavailable, file, encoderName(s.codec)});
    if (s.width <= 0 || s.height <= 0 || s.width % 2 || s.height % 2)
        return std::unexpected(rejected(file, "frame size must be positive and even"));
    if (s.bitDepth != 8 && s.bitDepth != 10) return std::unexpected(rejected(file, "bit depth must be 8 or 10"));
    if (s.codec == VideoCodec::h264 && s.bitDepth != 8) return std::unexpected(rejected(file, "H.264 is encoded 8-bit"));
    const auto clock = frameClockFor(s.frameDuration);
    if (!clock) return std::unexpected(rejected(file, "invalid frame duration"));

    CodecContextPtr context(avcodec_alloc_context3(codec));
    context->width = s.width;
    context->height = s.height;
    context->pix_fmt = encoderPixelFormat(s);
    context->time_base = clock->timeBase;
    context->framerate = AVRational{clock->timeBase.den, static_cast<int>(clock->ticksPerFrame)};
    context->sample_aspect_ratio = AVRational{1, 1};
    context->thread_count = 0;
    if (s.codec != VideoCodec::proRes) {
        if (s.averageBitRate > 0) context->bit_rate = s.averageBitRate;
        if (s.maxBitRate > 0) {
            context->rc_max_rate = s.maxBitRate;
            context->rc_buffer_size = static_cast<int>(std::min<std::int64_t>(s.maxBitRate, INT32_MAX));
        }
        if (s.keyframeInterval > 0) context->gop_size = s.keyframeInterval;
    }
    context->color_primaries = primariesValue(s.colorTags.colorPrimaries);
    context->color_trc = transferValue(s.colorTags.transferFunction);
    context->colorspace = matrixValue(s.colorTags.yCbCrMatrix);
    context->color_range = s.colorTags.fullRange.value_or(false) ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    if (globalHeader) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    setCodecOptions(context.get(), s);
    const int opened = avcodec_open2(context.get(), codec, nullptr);
    if (opened < 0) return std::unexpected(rejected(file, std::string(encoderName(s.codec)) + ": " + errorText(opened)));
    return context;
}

} // namespace tw::media_detail
