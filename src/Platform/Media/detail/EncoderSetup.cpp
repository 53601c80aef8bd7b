#include "Platform/Media/detail/EncoderSetup.h"

#include "Platform/Foundation/AllowedCpus.h"
#include "Platform/Media/detail/ColorMapping.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>
#include <string_view>
#include <thread>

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

// x264 and x265 start their VBV buffer nine tenths full unless told; the
// fill is given as the fraction of the buffer both take.
std::string bufferInit(const VideoEncoderSettings& s, std::int64_t bufferBits) {
    if (s.maxBitRate <= 0 || s.initialBufferBits <= 0 || bufferBits <= 0) return {};
    const double fraction = std::clamp(static_cast<double>(s.initialBufferBits) / static_cast<double>(bufferBits), 0.01, 1.0);
    char text[32];
    std::snprintf(text, sizeof text, "vbv-init=%.4f", fraction);
    return text;
}

// prores_ks aims each slice at the bits per macroblock and stays within a few
// per cent of it; frame, picture and slice headers come on top. The ceiling's
// share of one frame, less those and a margin, spread over the macroblocks.
int proResBitsPerMacroblock(const VideoEncoderSettings& s) {
    constexpr double kMargin = 0.98;
    constexpr double kFrameHeaderBytes = 256;
    constexpr double kSliceHeaderBytes = 8;
    constexpr int kMacroblocksPerSlice = 8;
    const double seconds = s.frameDuration.seconds();
    if (s.maxBitRate <= 0 || !(seconds > 0)) return 0;
    const int columns = (s.width + 15) / 16, rows = (s.height + 15) / 16;
    const int slices = (columns + kMacroblocksPerSlice - 1) / kMacroblocksPerSlice * rows;
    const double frameBits = static_cast<double>(s.maxBitRate) * seconds * kMargin -
                             8 * (kFrameHeaderBytes + kSliceHeaderBytes * slices);
    // The encoder refuses fewer than 128 and takes at most 8192.
    return std::clamp(static_cast<int>(frameBits / (columns * rows)), 128, 8192);
}

// x264 runs one and a half frame threads per core unless told, and each one
// holds frames of its own (the picture it codes and its reconstruction with
// the half-pel planes, about 17 MB at 1080p): on 15 cores its 22 threads hold
// some 100 MB more than 16, for a few per cent of speed. The cores counted are
// the ones the process may use: on 7 of 15 the machine's count gave it 16
// threads where 10 have a CPU to run on, and a 1080p export peaked 135 MB
// higher (735 MB against 600) for no more speed.
constexpr unsigned kX264MaxFrameThreads = 16;

int x264FrameThreads() {
    return static_cast<int>(std::min(kX264MaxFrameThreads, std::max(1u, allowedCpuCount() * 3 / 2)));
}

// The frames x264 looks ahead for frame types, the macroblock tree and the
// buffer's plan, each with its quarter-size copies (about 6 MB at 1080p): at
// most 20, its faster preset's (fast looks 30 ahead, medium 40, the slower ones more).
// With the threads above that keeps a 1080p export well under 1 GB resident,
// and at a fixed bitrate the longer look buys little: at 30 the export peaked
// 60 MB higher and ran no faster. The faster presets look less far and keep theirs.
std::string x264Params(const std::string& preset, const std::string& init) {
    constexpr std::string_view further[] = {"fast", "medium", "slow", "slower", "veryslow", "placebo"};
    std::string params = std::ranges::find(further, preset) != std::end(further) ? "rc-lookahead=20" : "";
    if (!init.empty()) params += (params.empty() ? "" : ":") + init;
    return params;
}

// x265 starts a worker per CPU of the machine, and sizes its frame threads by
// that count, whatever CPUs the process may use: on seven allowed CPUs of
// fifteen, its fifteen workers and three frame threads held about 140 MB more
// than seven workers at 4K, each with buffers of its own, for no more speed.
// Told the allowed count it sizes itself as on a machine of that many; where
// every CPU is allowed it is left to choose as before.
// Fewer frame threads than its own choice buy too little: a 4K 10-bit
// export on 15 CPUs peaked at 2.37 GB with its three, 2.23 GB with two (7 %
// slower) and 2.09 GB with one (1.7 times as long).
std::string x265Pools() {
    const unsigned allowed = allowedCpuCount();
    if (allowed >= std::max(1u, std::thread::hardware_concurrency())) return {};
    return "pools=" + std::to_string(allowed);
}

// Above 1080p x265 looks at most 15 frames ahead, its fast preset's look,
// where its medium preset looks 20 and the slower ones further: each frame it
// holds ahead is the picture and its quarter-size copy, about 20 MB at 4K, and
// on 15 CPUs a 4K export peaked at 2.09 GB resident with 20 against 1.93 GB
// with 15. At a fixed bitrate the shorter look changes little, as for x264
// above; 1080p and smaller, and the faster presets, keep their own. Main 10
// holds its pictures in 16-bit samples, twice the bytes, so it looks 8 ahead:
// the same memory as 15 at 8 bits. A 4K 10-bit export on seven CPUs then
// peaked about 300 MB lower, and on a 4K 10-bit clip its PSNR and SSIM at
// 8 and 50 Mbit/s were the same as with 15 or a little better (5 ahead, the
// fewest its four B-frames allow, was plainly worse).
std::string x265Lookahead(const VideoEncoderSettings& s) {
    constexpr long kFullHdPixels = 1920L * 1088;
    constexpr std::string_view further[] = {"medium", "slow", "slower", "veryslow", "placebo"};
    const bool large = static_cast<long>(s.width) * s.height > kFullHdPixels;
    if (!large || std::ranges::find(further, s.preset) == std::end(further)) return "";
    return s.bitDepth > 8 ? "rc-lookahead=8" : "rc-lookahead=15";
}

void setCodecOptions(AVCodecContext* context, const VideoEncoderSettings& s) {
    const std::string init = bufferInit(s, context->rc_buffer_size);
    switch (s.codec) {
    case VideoCodec::hevc: {
        av_opt_set(context->priv_data, "preset", s.preset.c_str(), 0);
        std::string params = "log-level=error";
        for (const std::string& option : {init, x265Pools(), x265Lookahead(s)})
            if (!option.empty()) params += ":" + option;
        av_opt_set(context->priv_data, "x265-params", params.c_str(), 0);
        context->codec_tag = MKTAG('h', 'v', 'c', '1');
        break;
    }
    case VideoCodec::h264: {
        av_opt_set(context->priv_data, "preset", s.preset.c_str(), 0);
        const std::string params = x264Params(s.preset, init);
        if (!params.empty()) av_opt_set(context->priv_data, "x264-params", params.c_str(), 0);
        context->codec_tag = MKTAG('a', 'v', 'c', '1');
        break;
    }
    case VideoCodec::proRes:
        av_opt_set(context->priv_data, "profile", s.proResProfile == ProResProfile::proRes422HQ ? "hq" : "standard", 0);
        av_opt_set(context->priv_data, "vendor", "apl0", 0);
        if (const int bits = proResBitsPerMacroblock(s)) av_opt_set_int(context->priv_data, "bits_per_mb", bits, 0);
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
    // Every other encoder takes its own count of threads.
    context->thread_count = s.codec == VideoCodec::h264 ? x264FrameThreads() : 0;
    if (s.codec != VideoCodec::proRes) {
        if (s.averageBitRate > 0) context->bit_rate = s.averageBitRate;
        if (s.maxBitRate > 0) {
            context->rc_max_rate = s.maxBitRate;
            const std::int64_t buffer = s.bufferBits > 0 ? s.bufferBits : s.maxBitRate;
            context->rc_buffer_size = static_cast<int>(std::min<std::int64_t>(buffer, INT32_MAX));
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
