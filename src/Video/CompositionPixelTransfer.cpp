#include "Video/CompositionPixelTransfer.h"

#include "Platform/Image/ColorSpaceMath.h"
#include "Platform/Image/ParallelTiles.h"
#include "Platform/Image/WideColorMath.h"
#include "Platform/Image/YCbCrDecoder.h"
#include "Platform/Image/YCbCrEncoder.h"
#include "Platform/Image/YCbCrRowSource.h"
#include "Platform/Media/ColorTags.h"
#include "Platform/Media/HalfFloatPixels.h"
#include "Platform/Media/MediaPixelConversion.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace tw {

namespace {

YCbCrCoefficients coefficientsOf(const ColorTagSet& tags) {
    if (tags.yCbCrMatrix == YCbCrMatrix::ITU_R_2020) return YCbCrCoefficients::bt2020NonConstant;
    if (tags.yCbCrMatrix == YCbCrMatrix::ITU_R_601_4) return YCbCrCoefficients::bt601;
    return YCbCrCoefficients::bt709;
}

VideoTransfer transferOf(const ColorTagSet& tags) {
    const auto& t = tags.transferFunction;
    if (t == TransferFunction::SMPTE_ST_2084_PQ) return VideoTransfer::pq;
    if (t == TransferFunction::ITU_R_2100_HLG) return VideoTransfer::hlg;
    if (t == TransferFunction::sRGB) return VideoTransfer::sRGB;
    if (t == TransferFunction::Linear) return VideoTransfer::linear;
    return VideoTransfer::bt709;
}

// Decoders and encoders prepare tables; frames of one clip share one.
template <typename Coder>
const Coder& cached(const VideoColorEncoding& encoding, int bitDepth) {
    static std::mutex lock;
    static std::map<std::tuple<int, int, int, int, int>, std::unique_ptr<Coder>> coders;
    const auto key = std::make_tuple(static_cast<int>(encoding.matrix), static_cast<int>(encoding.range),
                                     static_cast<int>(encoding.primaries), static_cast<int>(encoding.transfer), bitDepth);
    std::lock_guard guard(lock);
    auto& slot = coders[key];
    if (!slot) slot = std::make_unique<Coder>(encoding, bitDepth);
    return *slot;
}

std::optional<YCbCrLayout> layoutOf(const MediaPixelBuffer& frame) {
    YCbCrLayout layout{frame.width, frame.height, bitsPerComponent(frame.format) > 8 ? 10 : 8, false,
                       ChromaSampling::yuv420, PlaneArrangement::planar};
    switch (frame.format) {
    case MediaPixelFormat::yuv420p: break;
    case MediaPixelFormat::yuv420p10: break;
    case MediaPixelFormat::yuv422p10: layout.sampling = ChromaSampling::yuv422; break;
    case MediaPixelFormat::nv12: layout.arrangement = PlaneArrangement::semiPlanar; break;
    case MediaPixelFormat::p010:
        layout.arrangement = PlaneArrangement::semiPlanar;
        layout.highBitAligned = true;
        break;
    default: return std::nullopt;
    }
    return layout;
}

MediaError conversionError(std::string detail) { return MediaError{MediaErrorCode::invalidArgument, {}, std::move(detail)}; }

float decodeChannel(float coded, VideoTransfer transfer) {
    switch (transfer) {
    case VideoTransfer::sRGB: return color::srgbDecode(coded);
    case VideoTransfer::pq: return color::pqDecode(coded);
    case VideoTransfer::linear: return coded;
    default: return color::bt709Decode(coded);
    }
}

// Packed R'G'B' frames are rare here (only BGRA reaches the compositors) and
// take the plain per-pixel path.
PixelBuffer lineariseRGB(PixelBuffer coded, const VideoColorEncoding& encoding) {
    const bool wide = encoding.primaries == VideoPrimaries::bt2020;
    const Float3 weights = color::luminanceWeights(wide ? color::kBT2020Primaries : color::kRec709Primaries);
    for (std::size_t i = 0; i < coded.pixelCount(); ++i) {
        float* p = coded.rgba.data() + 4 * i;
        Float3 rgb{p[0], p[1], p[2]};
        if (encoding.transfer == VideoTransfer::hlg) rgb = color::hlgDecode(rgb, weights);
        else for (float& c : rgb) c = decodeChannel(c, encoding.transfer);
        if (wide) rgb = color::bt2020ToRec709().apply(rgb);
        p[0] = rgb[0], p[1] = rgb[1], p[2] = rgb[2];
    }
    return coded;
}

// The colour encoding the tags name; untagged parts read as BT.709 video range.
VideoColorEncoding encodingOfTags(const ColorTagSet& tags) {
    VideoColorEncoding encoding;
    encoding.matrix = coefficientsOf(tags);
    encoding.range = tags.fullRange.value_or(false) ? VideoRange::full : VideoRange::video;
    encoding.primaries = tags.colorPrimaries == ColorPrimaries::ITU_R_2020 ? VideoPrimaries::bt2020 : VideoPrimaries::rec709;
    encoding.transfer = transferOf(tags);
    return encoding;
}

// One channel's byte as the standard compositor codes it: the signal clamped
// to 0...1, so adding a half and truncating rounds to nearest; NaN and
// infinities (whose signal is not finite) code as 0.
std::uint8_t signalByte(float signal) {
    return static_cast<std::uint8_t>((std::isfinite(signal) ? std::clamp(signal, 0.0f, 1.0f) * 255.0f : 0.0f) + 0.5f);
}

// Floats in the order of their values, as integers: bisection over them visits every float between two.
std::int32_t orderedBits(float v) {
    const auto bits = std::bit_cast<std::int32_t>(v);
    return bits >= 0 ? bits : std::numeric_limits<std::int32_t>::min() - bits;
}
float fromOrderedBits(std::int32_t ordered) {
    return std::bit_cast<float>(ordered >= 0 ? ordered : std::numeric_limits<std::int32_t>::min() - ordered);
}

// Where the coded byte of a channel steps up, for encodings whose channels are
// coded each on its own (no gamut change, no HLG): the byte of a finite value
// is the number of steps at or below it. The curve is monotonic, so this
// gives the byte the per-pixel signal gives, at a few compares instead of a
// transfer curve per channel (which was most of a graded preview frame's cost).
class ByteSteps {
public:
    explicit ByteSteps(const YCbCrEncoder& encoder) {
        const auto byteOf = [&](float v) { return signalByte(encoder.signal({v, v, v})[0]); };
        // Below -1 every value codes as 0 and above 2 as 255 (checked below).
        std::int32_t low = orderedBits(-1.0f);
        for (int k = 1; k <= 255; ++k) {
            std::int32_t high = orderedBits(2.0f);
            while (low < high) {
                const std::int32_t mid = low + (high - low) / 2;
                if (byteOf(fromOrderedBits(mid)) >= k) high = mid;
                else low = mid + 1;
            }
            steps_[static_cast<std::size_t>(k - 1)] = fromOrderedBits(low);
        }
        steps_[255] = std::numeric_limits<float>::infinity();
        valid_ = byteOf(-1.0f) == 0 && byteOf(2.0f) == 255 && steps_[0] > 0.0f;
        if (!valid_) return;
        // Buckets of equal runs of float bits between the first and last step,
        // each starting at the byte of its first value, so a value needs its
        // bucket and at most a step or two beyond it.
        first_ = std::bit_cast<std::int32_t>(steps_[0]);
        const std::int32_t span = std::bit_cast<std::int32_t>(steps_[254]) - first_;
        while ((span >> shift_) >= kMostBuckets) ++shift_;
        buckets_.resize(static_cast<std::size_t>(span >> shift_) + 1);
        std::size_t byte = 1;
        for (std::size_t b = 0; b < buckets_.size(); ++b) {
            const float start = std::bit_cast<float>(first_ + static_cast<std::int32_t>(b << shift_));
            while (steps_[byte] <= start) ++byte;
            buckets_[b] = static_cast<std::uint8_t>(byte);
        }
        // How many steps the widest bucket holds past its start: two compares
        // without branches answer every value when it is at most two.
        for (std::size_t b = 0; b < buckets_.size(); ++b) {
            const std::size_t next = b + 1 < buckets_.size() ? buckets_[b + 1] : 255;
            twoSteps_ = twoSteps_ && next - buckets_[b] <= 2;
        }
    }

    bool valid() const { return valid_; }

    std::uint8_t byte(float v) const {
        if (!(v >= steps_[0])) return 0;  // NaN too
        if (v >= steps_[254]) return std::isinf(v) ? 0 : 255;
        const auto bucket = static_cast<std::size_t>((std::bit_cast<std::int32_t>(v) - first_) >> shift_);
        std::size_t at = buckets_[bucket];
        if (twoSteps_) {
            at += steps_[at] <= v;
            at += steps_[at] <= v;
            return static_cast<std::uint8_t>(at);
        }
        while (steps_[at] <= v) ++at;
        return static_cast<std::uint8_t>(at);
    }

private:
    static constexpr std::int32_t kMostBuckets = 16384;
    std::array<float, 256> steps_{};
    std::vector<std::uint8_t> buckets_;
    std::int32_t first_ = 0;
    int shift_ = 0;
    bool valid_ = false;
    bool twoSteps_ = true;
};

const ByteSteps* byteStepsFor(const YCbCrEncoder& encoder) {
    const VideoColorEncoding& e = encoder.encoding();
    if (e.primaries != VideoPrimaries::rec709 || e.transfer == VideoTransfer::hlg) return nullptr;
    static std::mutex lock;
    static std::map<const YCbCrEncoder*, std::unique_ptr<const ByteSteps>> tables;
    std::lock_guard guard(lock);
    auto& slot = tables[&encoder];
    if (!slot) slot = std::make_unique<const ByteSteps>(encoder);
    return slot->valid() ? slot.get() : nullptr;
}

// The standard compositor's output, coded straight into bytes (no 16-bit detour).
std::expected<MediaPixelBuffer, MediaError> bgraFrom(const PixelBuffer& pixels, const YCbCrEncoder& encoder,
                                                     const ColorTagSet& tags) {
    if (pixels.pixelCount() == 0) return std::unexpected(conversionError("empty pixel buffer"));
    MediaPixelBuffer out = MediaPixelBuffer::make(MediaPixelFormat::bgra8, pixels.width, pixels.height);
    out.colorTags = tags;
    const ByteSteps* steps = byteStepsFor(encoder);
    forEachBand({pixels.width, pixels.height}, 0, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y) {
            const float* in = pixels.pixel(0, y);
            std::uint8_t* dst = out.row(0, y);
            if (steps) {
                for (int x = 0; x < pixels.width; ++x, in += 4, dst += 4) {
                    dst[0] = steps->byte(in[2]), dst[1] = steps->byte(in[1]), dst[2] = steps->byte(in[0]);
                    dst[3] = signalByte(in[3]);
                }
                continue;
            }
            for (int x = 0; x < pixels.width; ++x, in += 4, dst += 4) {
                const Float3 signal = encoder.signal({in[0], in[1], in[2]});
                dst[0] = signalByte(signal[2]), dst[1] = signalByte(signal[1]), dst[2] = signalByte(signal[0]);
                dst[3] = signalByte(in[3]);
            }
        }
    });
    return out;
}

std::optional<YCbCrPlanes> planesOf(const MediaPixelBuffer& frame) {
    const auto layout = layoutOf(frame);
    if (!layout) return std::nullopt;
    YCbCrPlanes planes{*layout, {}, {}};
    for (int i = 0; i < layout->planeCount(); ++i) {
        planes.data[i] = frame.planes[i].data();
        planes.strides[i] = frame.strides[i];
    }
    return planes;
}

// A frame the encoder codes straight into (skipping the 16-bit RGB detour and
// the scaler), with its planes; none when the encoder cannot take the size. A
// pooled frame keeps its old bytes: every caller codes every sample of it.
std::optional<std::pair<MediaPixelBuffer, MutableYCbCrPlanes>> yCbCrFrame(ImageSize size, MediaPixelFormat format,
                                                                          MediaFramePool* pool = nullptr) {
    if (size.isEmpty() || size.width % 2 != 0 || size.height % 2 != 0) return std::nullopt;
    MediaPixelBuffer out = pool ? pool->acquire(format, size.width, size.height)
                                : MediaPixelBuffer::make(format, size.width, size.height);
    const auto layout = layoutOf(out);
    if (!layout || layout->bitDepth != (bitsPerComponent(format) > 8 ? 10 : 8)) return std::nullopt;
    MutableYCbCrPlanes planes{*layout, {}, {}};
    for (int i = 0; i < layout->planeCount(); ++i) {
        planes.data[i] = out.planes[i].data();
        planes.strides[i] = out.strides[i];
    }
    return std::pair{std::move(out), planes};
}

std::optional<MediaPixelBuffer> yCbCrFrom(const PixelBuffer& pixels, const YCbCrEncoder& encoder, MediaPixelFormat format,
                                          const ColorTagSet& tags, MediaFramePool* pool) {
    auto frame = yCbCrFrame({pixels.width, pixels.height}, format, pool);
    if (!frame) return std::nullopt;
    if (!encoder.encode(pixels, frame->second)) {
        if (pool) pool->recycle(std::move(frame->first));
        return std::nullopt;
    }
    frame->first.colorTags = tags;
    return std::move(frame->first);
}

} // namespace

std::expected<void, MediaError> decodeToWorkingSpace(const MediaPixelBuffer& frame, PixelBuffer& into) {
    const VideoColorEncoding encoding = encodingOfTags(frame.colorTags);
    if (isRGB(frame.format)) {
        // Packed RGB frames are rare here: they take a fresh buffer.
        if (frame.format == MediaPixelFormat::rgbaHalf) {
            into = floatPixels(frame); // already working space
            return {};
        }
        auto coded = toPixelBuffer(frame);
        if (!coded) return std::unexpected(coded.error());
        into = lineariseRGB(std::move(*coded), encoding);
        return {};
    }
    const auto planes = planesOf(frame);
    if (!planes) return std::unexpected(conversionError("unsupported source pixel format"));
    if (!cached<YCbCrDecoder>(encoding, planes->layout.bitDepth).decode(*planes, into))
        return std::unexpected(conversionError("the frame's planes do not match its size"));
    return {};
}

std::expected<PixelBuffer, MediaError> decodeToWorkingSpace(const MediaPixelBuffer& frame) {
    PixelBuffer pixels;
    if (auto decoded = decodeToWorkingSpace(frame, pixels); !decoded) return std::unexpected(decoded.error());
    return pixels;
}

std::expected<MediaPixelBuffer, MediaError> encodeFromWorkingSpace(const PixelBuffer& pixels, MediaPixelFormat format,
                                                                   const ColorTagSet& tags, MediaFramePool* pool) {
    if (format == MediaPixelFormat::rgbaHalf) {
        if (pixels.pixelCount() == 0) return std::unexpected(conversionError("empty pixel buffer"));
        return halfFloatPixelBuffer(pixels, tags);
    }
    const VideoColorEncoding encoding = encodingOfTags(tags);
    const YCbCrEncoder& encoder = cached<YCbCrEncoder>(encoding, bitsPerComponent(format) > 8 ? 10 : 8);
    if (format == MediaPixelFormat::bgra8) return bgraFrom(pixels, encoder, tags);
    if (auto direct = yCbCrFrom(pixels, encoder, format, tags, pool)) return std::move(*direct);
    PixelBuffer coded = pixels;
    forEachBand({coded.width, coded.height}, 0, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y) {
            float* p = coded.pixel(0, y);
            for (int x = 0; x < coded.width; ++x, p += 4) {
                const Float3 signal = encoder.signal({p[0], p[1], p[2]});
                p[0] = signal[0], p[1] = signal[1], p[2] = signal[2];
            }
        }
    });
    return fromPixelBuffer(coded, format, tags);
}

std::optional<Image> workingSpaceRows(const MediaPixelBuffer& frame) {
    if (isRGB(frame.format)) return std::nullopt;
    const auto planes = planesOf(frame);
    if (!planes) return std::nullopt;
    const YCbCrDecoder& decoder = cached<YCbCrDecoder>(encodingOfTags(frame.colorTags), planes->layout.bitDepth);
    auto rows = YCbCrRowSource::make(decoder, *planes);
    if (!rows) return std::nullopt;
    return Image::fromRows(std::move(*rows), true);
}

std::optional<CodedFrameTarget> codedFrameTarget(ImageSize size, MediaPixelFormat format, const ColorTagSet& tags,
                                                 MediaFramePool* pool) {
    if (format == MediaPixelFormat::rgbaHalf || format == MediaPixelFormat::bgra8) return std::nullopt;
    auto frame = yCbCrFrame(size, format, pool);
    if (!frame) return std::nullopt;
    const YCbCrEncoder& encoder = cached<YCbCrEncoder>(encodingOfTags(tags), frame->second.layout.bitDepth);
    auto sink = YCbCrRowSink::make(encoder, frame->second);
    if (!sink) return std::nullopt;
    frame->first.colorTags = tags;
    return CodedFrameTarget{std::move(frame->first), *sink};
}

} // namespace tw
