#include "Platform/Image/YCbCrDecoder.h"

#include "Platform/Image/ParallelTiles.h"
#include "Platform/Image/YCbCrMath.h"

#include <cmath>
#include <cstring>

namespace tw {

namespace {

// The coded signal of a video-range frame reaches about -0.07...1.09 in Y' and
// further in R'G'B' after the matrix; the table covers that with margin and
// the exact curve answers beyond it.
constexpr float kTableLow = -0.5f;
constexpr float kTableHigh = 1.5f;
constexpr int kTableSegments = 8192;

// Scene luminance above this is beyond any coded signal.
constexpr float kGainTableHigh = 1.5f;
constexpr float kGainNearEnd = 1.0f / 64.0f;
constexpr int kGainSegments = 4096;

float hlgGamma(float ys) { return std::pow(ys, color::kHLGSystemGamma - 1.0f); }

// SegmentTable takes plain functions; one per transfer.
float decodeBT709(float v) { return ycbcr::decodeTransfer(VideoTransfer::bt709, v); }
float decodeSRGB(float v) { return ycbcr::decodeTransfer(VideoTransfer::sRGB, v); }
float decodePQ(float v) { return ycbcr::decodeTransfer(VideoTransfer::pq, v); }
float decodeHLG(float v) { return ycbcr::decodeTransfer(VideoTransfer::hlg, v); }

std::optional<color::SegmentTable> transferTable(VideoTransfer transfer) {
    switch (transfer) {
    case VideoTransfer::bt709: return color::SegmentTable(decodeBT709, kTableLow, kTableHigh, kTableSegments);
    case VideoTransfer::sRGB: return color::SegmentTable(decodeSRGB, kTableLow, kTableHigh, kTableSegments);
    case VideoTransfer::pq: return color::SegmentTable(decodePQ, kTableLow, kTableHigh, kTableSegments);
    case VideoTransfer::hlg: return color::SegmentTable(decodeHLG, kTableLow, kTableHigh, kTableSegments);
    case VideoTransfer::linear: return std::nullopt;
    }
    return std::nullopt;
}

template <typename Sample>
int readSample(const std::uint8_t* row, int index, int shift, int mask) {
    if constexpr (sizeof(Sample) == 1) {
        return row[index];
    } else {
        std::uint16_t word;
        std::memcpy(&word, row + 2 * static_cast<std::size_t>(index), 2);
        return (word >> shift) & mask;
    }
}

} // namespace

YCbCrDecoder::YCbCrDecoder(VideoColorEncoding encoding, int bitDepth)
    : encoding_(encoding), bitDepth_(bitDepth == 10 ? 10 : 8), transfer_(transferTable(encoding.transfer)),
      gamut_(ycbcr::toRec709(encoding.primaries)) {
    const ycbcr::CodeScale scale = ycbcr::codeScale(encoding.range, bitDepth_);
    luma_.resize(static_cast<std::size_t>(scale.maxCode) + 1);
    chroma_.resize(luma_.size());
    for (std::size_t code = 0; code < luma_.size(); ++code) {
        luma_[code] = (static_cast<float>(code) - scale.lumaOffset) / scale.lumaScale;
        chroma_[code] = (static_cast<float>(code) - scale.chromaOffset) / scale.chromaScale;
    }
    const ycbcr::LumaCoefficients k = ycbcr::coefficients(encoding.matrix);
    const float kg = 1.0f - k.kr - k.kb;
    crToR_ = 2.0f * (1.0f - k.kr);
    cbToB_ = 2.0f * (1.0f - k.kb);
    cbToG_ = -k.kb * cbToB_ / kg;
    crToG_ = -k.kr * crToR_ / kg;
    if (gamut_)
        for (std::size_t i = 0; i < 9; ++i) gamutF_[i] = static_cast<float>(gamut_->m[i]);
    hlgWeights_ = color::luminanceWeights(ycbcr::chromaticities(encoding.primaries));
    if (encoding.transfer == VideoTransfer::hlg) {
        hlgGainNear_.emplace(hlgGamma, 0.0f, kGainNearEnd, kGainSegments);
        hlgGain_.emplace(hlgGamma, kGainNearEnd, kGainTableHigh, kGainSegments);
    }
}

Float3 YCbCrDecoder::linearise(float r, float g, float b) const {
    if (transfer_) {
        const auto& t = *transfer_;
        const auto curve = [&](float v) { return v >= kTableLow ? t(v) : ycbcr::decodeTransfer(encoding_.transfer, v); };
        r = curve(r);
        g = curve(g);
        b = curve(b);
    }
    if (encoding_.transfer == VideoTransfer::hlg) {
        const float ys = hlgWeights_[0] * r + hlgWeights_[1] * g + hlgWeights_[2] * b;
        constexpr float peak = color::kHLGNominalPeakNits / color::kReferenceWhiteNits;
        const float gain = !(ys > 0) ? 0.0f : peak * (ys < kGainNearEnd ? (*hlgGainNear_)(ys) : (*hlgGain_)(ys));
        r *= gain;
        g *= gain;
        b *= gain;
    }
    if (!gamut_) return {r, g, b};
    const auto& m = gamutF_;
    return {m[0] * r + m[1] * g + m[2] * b, m[3] * r + m[4] * g + m[5] * b, m[6] * r + m[7] * g + m[8] * b};
}

template <typename Sample>
void YCbCrDecoder::decodeRows(const YCbCrPlanes& planes, PixelBuffer& out, int firstRow, int endRow) const {
    const YCbCrLayout& layout = planes.layout;
    const int shift = layout.highBitAligned ? 16 - bitDepth_ : 0;
    const int mask = (1 << bitDepth_) - 1;
    const int chromaShiftX = layout.sampling == ChromaSampling::yuv444 ? 0 : 1;
    const int chromaShiftY = layout.sampling == ChromaSampling::yuv420 ? 1 : 0;
    const bool semiPlanar = layout.arrangement == PlaneArrangement::semiPlanar;
    for (int y = firstRow; y < endRow; ++y) {
        const std::uint8_t* lumaRow = planes.data[0] + planes.strides[0] * static_cast<std::size_t>(y);
        const auto cy = static_cast<std::size_t>(y >> chromaShiftY);
        const std::uint8_t* cbRow = planes.data[1] + planes.strides[1] * cy;
        const std::uint8_t* crRow = semiPlanar ? cbRow : planes.data[2] + planes.strides[2] * cy;
        float* pixel = out.pixel(0, y);
        for (int x = 0; x < layout.width; ++x, pixel += 4) {
            const int cx = x >> chromaShiftX;
            const int cbIndex = semiPlanar ? 2 * cx : cx;
            const int crIndex = semiPlanar ? 2 * cx + 1 : cx;
            const float yn = luma_[static_cast<std::size_t>(readSample<Sample>(lumaRow, x, shift, mask))];
            const float cb = chroma_[static_cast<std::size_t>(readSample<Sample>(cbRow, cbIndex, shift, mask))];
            const float cr = chroma_[static_cast<std::size_t>(readSample<Sample>(crRow, crIndex, shift, mask))];
            const Float3 rgb = linearise(yn + crToR_ * cr, yn + cbToG_ * cb + crToG_ * cr, yn + cbToB_ * cb);
            pixel[0] = rgb[0];
            pixel[1] = rgb[1];
            pixel[2] = rgb[2];
            pixel[3] = 1.0f;
        }
    }
}

std::expected<void, YCbCrError> YCbCrDecoder::decode(const YCbCrPlanes& planes, PixelBuffer& out,
                                                     int maxThreads) const {
    if (planes.layout.bitDepth != bitDepth_) return std::unexpected(YCbCrError::unsupportedBitDepth);
    if (const auto error = ycbcr::check(planes.layout, planes.data, planes.strides)) return std::unexpected(*error);
    const int width = planes.layout.width;
    const int height = planes.layout.height;
    if (out.width != width || out.height != height) out = PixelBuffer(width, height);
    forEachBand({width, height}, maxThreads, [&](int first, int end) {
        if (bitDepth_ > 8)
            decodeRows<std::uint16_t>(planes, out, first, end);
        else
            decodeRows<std::uint8_t>(planes, out, first, end);
    });
    return {};
}

std::expected<PixelBuffer, YCbCrError> YCbCrDecoder::decode(const YCbCrPlanes& planes, int maxThreads) const {
    PixelBuffer out;
    if (auto done = decode(planes, out, maxThreads); !done) return std::unexpected(done.error());
    return out;
}

Float3 YCbCrDecoder::decodeExact(int y, int cb, int cr) const {
    const ycbcr::CodeScale scale = ycbcr::codeScale(encoding_.range, bitDepth_);
    const float yn = (static_cast<float>(y) - scale.lumaOffset) / scale.lumaScale;
    const float cbn = (static_cast<float>(cb) - scale.chromaOffset) / scale.chromaScale;
    const float crn = (static_cast<float>(cr) - scale.chromaOffset) / scale.chromaScale;
    const ycbcr::LumaCoefficients k = ycbcr::coefficients(encoding_.matrix);
    const float r = yn + 2.0f * (1.0f - k.kr) * crn;
    const float b = yn + 2.0f * (1.0f - k.kb) * cbn;
    const float g = (yn - k.kr * r - k.kb * b) / (1.0f - k.kr - k.kb);
    const VideoTransfer t = encoding_.transfer;
    Float3 rgb{ycbcr::decodeTransfer(t, r), ycbcr::decodeTransfer(t, g), ycbcr::decodeTransfer(t, b)};
    if (t == VideoTransfer::hlg) {
        rgb = color::hlgDecode({r, g, b}, hlgWeights_);
    }
    return gamut_ ? gamut_->apply(rgb) : rgb;
}

} // namespace tw
