#include "Platform/Media/detail/PixelConversion.h"

#include "Platform/Media/detail/ColorMapping.h"
#include "Platform/Media/detail/HalfFloat.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace tw::media_detail {

AVPixelFormat avPixelFormat(MediaPixelFormat format) {
    switch (format) {
    case MediaPixelFormat::bgra8: return AV_PIX_FMT_BGRA;
    case MediaPixelFormat::rgba16: return AV_PIX_FMT_RGBA64LE;
    case MediaPixelFormat::rgbaHalf: return AV_PIX_FMT_NONE;
    case MediaPixelFormat::yuv420p: return AV_PIX_FMT_YUV420P;
    case MediaPixelFormat::yuv420p10: return AV_PIX_FMT_YUV420P10LE;
    case MediaPixelFormat::nv12: return AV_PIX_FMT_NV12;
    case MediaPixelFormat::p010: return AV_PIX_FMT_P010LE;
    case MediaPixelFormat::yuv422p10: return AV_PIX_FMT_YUV422P10LE;
    }
    return AV_PIX_FMT_NONE;
}

std::optional<MediaPixelFormat> mediaPixelFormat(AVPixelFormat format) {
    switch (format) {
    case AV_PIX_FMT_BGRA: return MediaPixelFormat::bgra8;
    case AV_PIX_FMT_RGBA64LE: return MediaPixelFormat::rgba16;
    case AV_PIX_FMT_YUV420P: return MediaPixelFormat::yuv420p;
    case AV_PIX_FMT_YUV420P10LE: return MediaPixelFormat::yuv420p10;
    case AV_PIX_FMT_NV12: return MediaPixelFormat::nv12;
    case AV_PIX_FMT_P010LE: return MediaPixelFormat::p010;
    case AV_PIX_FMT_YUV422P10LE: return MediaPixelFormat::yuv422p10;
    default: return std::nullopt;
    }
}

namespace {

// Fills a const or mutable view: the buffer's planes, or a frame's.
template <class View, class Buffer>
View bufferView(Buffer& buffer) {
    View view;
    for (int p = 0; p < planeCount(buffer.format); ++p) {
        view.data[p] = buffer.planes[static_cast<std::size_t>(p)].data();
        view.stride[p] = static_cast<int>(buffer.strides[static_cast<std::size_t>(p)]);
    }
    view.format = avPixelFormat(buffer.format);
    view.width = buffer.width;
    view.height = buffer.height;
    view.tags = buffer.colorTags;
    return view;
}

template <class View, class Frame>
View frameView(Frame& frame) {
    View view;
    for (int p = 0; p < 4; ++p) {
        view.data[p] = frame.data[p];
        view.stride[p] = frame.linesize[p];
    }
    view.format = static_cast<AVPixelFormat>(frame.format);
    view.width = frame.width;
    view.height = frame.height;
    view.tags = colorTagsOf(frame.color_primaries, frame.color_trc, frame.colorspace, frame.color_range);
    return view;
}

} // namespace

PlaneView viewOf(const MediaPixelBuffer& buffer) { return bufferView<PlaneView>(buffer); }
PlaneView viewOf(const AVFrame& frame) { return frameView<PlaneView>(frame); }
MutablePlaneView mutableViewOf(MediaPixelBuffer& buffer) { return bufferView<MutablePlaneView>(buffer); }
MutablePlaneView mutableViewOf(AVFrame& frame) { return frameView<MutablePlaneView>(frame); }

namespace {

bool isYUV(AVPixelFormat format) {
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(format);
    return d && !(d->flags & AV_PIX_FMT_FLAG_RGB) && d->nb_components >= 3;
}

int rangeFlag(AVPixelFormat format, const ColorTagSet& tags) {
    if (!isYUV(format)) return 1;
    return tags.fullRange.value_or(false) ? 1 : 0;
}

std::optional<MediaPixelBuffer> halfFromRGBA16(const MediaPixelBuffer& wide) {
    MediaPixelBuffer half = MediaPixelBuffer::make(MediaPixelFormat::rgbaHalf, wide.width, wide.height);
    half.colorTags = wide.colorTags;
    for (int y = 0; y < wide.height; ++y) {
        const auto* in = reinterpret_cast<const std::uint16_t*>(wide.row(0, y));
        auto* out = reinterpret_cast<std::uint16_t*>(half.row(0, y));
        for (int i = 0; i < wide.width * 4; ++i) out[i] = halfFromFloat(static_cast<float>(in[i]) / 65535.0f);
    }
    return half;
}

} // namespace

// One format, size and range on both sides: the planes as they are. (The
// scaler would copy them too, after setting up a context per call.)
bool copyIfAlike(const PlaneView& src, const MutablePlaneView& dst) {
    if (src.format != dst.format || src.width != dst.width || src.height != dst.height) return false;
    if (rangeFlag(src.format, src.tags) != rangeFlag(dst.format, dst.tags)) return false;
    std::uint8_t* to[4] = {dst.data[0], dst.data[1], dst.data[2], dst.data[3]};
    const std::uint8_t* from[4] = {src.data[0], src.data[1], src.data[2], src.data[3]};
    int toStride[4] = {dst.stride[0], dst.stride[1], dst.stride[2], dst.stride[3]};
    int fromStride[4] = {src.stride[0], src.stride[1], src.stride[2], src.stride[3]};
    av_image_copy(to, toStride, from, fromStride, src.format, src.width, src.height);
    return true;
}

bool scale(const PlaneView& src, const MutablePlaneView& dst, SwsPtr& cache) {
    if (src.format == AV_PIX_FMT_NONE || dst.format == AV_PIX_FMT_NONE) return false;
    if (copyIfAlike(src, dst)) return true;
    SwsContext* context = sws_getCachedContext(cache.release(), src.width, src.height, src.format, dst.width,
                                               dst.height, dst.format,
                                               SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr,
                                               nullptr);
    cache.reset(context);
    if (!context) return false;
    const int* srcCoefficients = sws_getCoefficients(swsColorspace(src.tags.yCbCrMatrix, src.height));
    const int* dstCoefficients = sws_getCoefficients(swsColorspace(dst.tags.yCbCrMatrix, dst.height));
    sws_setColorspaceDetails(context, srcCoefficients, rangeFlag(src.format, src.tags), dstCoefficients,
                             rangeFlag(dst.format, dst.tags), 0, 1 << 16, 1 << 16);
    const int rows = sws_scale(context, src.data, src.stride, 0, src.height, dst.data, dst.stride);
    return rows == dst.height;
}

std::optional<MediaPixelBuffer> convert(const PlaneView& src, MediaPixelFormat format, int width, int height,
                                        SwsPtr& cache, MediaFramePool* pool) {
    if (format == MediaPixelFormat::rgbaHalf) {
        auto wide = convert(src, MediaPixelFormat::rgba16, width, height, cache);
        if (!wide) return std::nullopt;
        return halfFromRGBA16(*wide);
    }
    MediaPixelBuffer out = pool ? pool->acquire(format, width, height) : MediaPixelBuffer::make(format, width, height);
    out.colorTags = src.tags;
    if (!isRGB(format) && !out.colorTags.fullRange) out.colorTags.fullRange = false;
    if (!scale(src, mutableViewOf(out), cache)) return std::nullopt;
    return out;
}

namespace {

// Bytes of one converted frame, for sizing how many are made at once.
double frameBytes(MediaPixelFormat format, int width, int height) {
    const double pixels = static_cast<double>(width) * height;
    switch (format) {
    case MediaPixelFormat::rgba16:
    case MediaPixelFormat::rgbaHalf: return 8 * pixels;
    case MediaPixelFormat::bgra8:
    case MediaPixelFormat::yuv422p10: return 4 * pixels;
    case MediaPixelFormat::yuv420p10:
    case MediaPixelFormat::p010: return 3 * pixels;
    case MediaPixelFormat::yuv420p:
    case MediaPixelFormat::nv12: return 1.5 * pixels;
    }
    return 8 * pixels;
}

} // namespace

std::size_t conversionLanes(MediaPixelFormat format, int width, int height, int heldPerLane) {
    constexpr double kAheadBytes = 128.0 * 1024 * 1024;
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t most = std::clamp<std::size_t>(cores / 4, 1, 3);
    const double bytes = std::max(1.0, frameBytes(format, width, height)) * std::max(1, heldPerLane);
    return std::clamp<std::size_t>(static_cast<std::size_t>(kAheadBytes / bytes), 1, most);
}

} // namespace tw::media_detail
