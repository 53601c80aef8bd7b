#include "Platform/Image/YCbCrEncoder.h"

#include "Platform/Image/ParallelTiles.h"
#include "Platform/Image/YCbCrMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tw {

namespace {

// The per-pixel powers dominate a frame's coding, so the usual span of linear
// values is interpolated (well within a tenth of a 10-bit code); below it the
// SDR curves are linear, and outside it the exact curve answers.
constexpr float kTableLow = 1.0f / 256.0f;
constexpr float kTableHigh = 2.0f;
constexpr int kTableSegments = 8192;

float encodeBT709(float v) { return ycbcr::encodeTransfer(VideoTransfer::bt709, v); }
float encodeSRGB(float v) { return ycbcr::encodeTransfer(VideoTransfer::sRGB, v); }
float encodePQ(float v) { return ycbcr::encodeTransfer(VideoTransfer::pq, v); }

// HLG codes per pixel through the OOTF, so it keeps the exact path.
std::optional<color::SegmentTable> transferTable(VideoTransfer transfer) {
    switch (transfer) {
    case VideoTransfer::bt709: return color::SegmentTable(encodeBT709, kTableLow, kTableHigh, kTableSegments);
    case VideoTransfer::sRGB: return color::SegmentTable(encodeSRGB, kTableLow, kTableHigh, kTableSegments);
    case VideoTransfer::pq: return color::SegmentTable(encodePQ, kTableLow, kTableHigh, kTableSegments);
    case VideoTransfer::hlg:
    case VideoTransfer::linear: return std::nullopt;
    }
    return std::nullopt;
}

template <typename Sample>
void writeSample(std::uint8_t* row, int index, int code, int shift) {
    if constexpr (sizeof(Sample) == 1) {
        row[index] = static_cast<std::uint8_t>(code);
    } else {
        const auto word = static_cast<std::uint16_t>(code << shift);
        std::memcpy(row + 2 * static_cast<std::size_t>(index), &word, 2);
    }
}

// Rounds half up; the clamp comes first so the truncation only sees 0...maxCode.
int quantise(float normalised, float offset, float scale, int maxCode) {
    const float code = normalised * scale + offset;
    if (!(code > 0)) return 0;
    return code >= static_cast<float>(maxCode) ? maxCode : static_cast<int>(code + 0.5f);
}

} // namespace

YCbCrEncoder::YCbCrEncoder(VideoColorEncoding encoding, int bitDepth)
    : encoding_(encoding), bitDepth_(bitDepth == 10 ? 10 : 8), transfer_(transferTable(encoding.transfer)),
      gamut_(ycbcr::fromRec709(encoding.primaries)) {
    hlgWeights_ = color::luminanceWeights(ycbcr::chromaticities(encoding.primaries));
    const ycbcr::LumaCoefficients k = ycbcr::coefficients(encoding.matrix);
    kr_ = k.kr;
    kb_ = k.kb;
    kg_ = 1.0f - k.kr - k.kb;
}

Float3 YCbCrEncoder::signal(const Float3& linear) const {
    const Float3 rgb = gamut_ ? gamut_->apply(linear) : linear;
    if (encoding_.transfer == VideoTransfer::hlg) return color::hlgEncode(rgb, hlgWeights_);
    const VideoTransfer t = encoding_.transfer;
    if (!transfer_)
        return {ycbcr::encodeTransfer(t, rgb[0]), ycbcr::encodeTransfer(t, rgb[1]), ycbcr::encodeTransfer(t, rgb[2])};
    const auto curve = [&](float v) { return v >= kTableLow ? (*transfer_)(v) : ycbcr::encodeTransfer(t, v); };
    return {curve(rgb[0]), curve(rgb[1]), curve(rgb[2])};
}

template <typename Sample>
void YCbCrEncoder::encodeChromaRows(const PixelBuffer& pixels, const MutableYCbCrPlanes& out, int firstRow,
                                    int endRow) const {
    const YCbCrLayout& layout = out.layout;
    const ycbcr::CodeScale scale = ycbcr::codeScale(encoding_.range, bitDepth_);
    const int shift = layout.highBitAligned ? 16 - bitDepth_ : 0;
    const int blockW = layout.sampling == ChromaSampling::yuv444 ? 1 : 2;
    const int blockH = layout.sampling == ChromaSampling::yuv420 ? 2 : 1;
    const bool semiPlanar = layout.arrangement == PlaneArrangement::semiPlanar;
    const float blockArea = static_cast<float>(blockW * blockH);
    for (int cy = firstRow; cy < endRow; ++cy) {
        std::uint8_t* cbRow = out.data[1] + out.strides[1] * static_cast<std::size_t>(cy);
        std::uint8_t* crRow = semiPlanar ? cbRow : out.data[2] + out.strides[2] * static_cast<std::size_t>(cy);
        for (int cx = 0; cx < layout.chromaWidth(); ++cx) {
            float cbSum = 0;
            float crSum = 0;
            for (int dy = 0; dy < blockH; ++dy) {
                const int y = cy * blockH + dy;
                std::uint8_t* lumaRow = out.data[0] + out.strides[0] * static_cast<std::size_t>(y);
                for (int dx = 0; dx < blockW; ++dx) {
                    const int x = cx * blockW + dx;
                    const float* p = pixels.pixel(x, y);
                    const Float3 s = signal({p[0], p[1], p[2]});
                    const float luma = kr_ * s[0] + kg_ * s[1] + kb_ * s[2];
                    cbSum += (s[2] - luma) / (2.0f * (1.0f - kb_));
                    crSum += (s[0] - luma) / (2.0f * (1.0f - kr_));
                    writeSample<Sample>(lumaRow, x, quantise(luma, scale.lumaOffset, scale.lumaScale, scale.maxCode),
                                        shift);
                }
            }
            const int cb = quantise(cbSum / blockArea, scale.chromaOffset, scale.chromaScale, scale.maxCode);
            const int cr = quantise(crSum / blockArea, scale.chromaOffset, scale.chromaScale, scale.maxCode);
            writeSample<Sample>(cbRow, semiPlanar ? 2 * cx : cx, cb, shift);
            writeSample<Sample>(crRow, semiPlanar ? 2 * cx + 1 : cx, cr, shift);
        }
    }
}

std::expected<void, YCbCrError> YCbCrEncoder::encode(const PixelBuffer& pixels, const MutableYCbCrPlanes& out,
                                                     int maxThreads) const {
    const YCbCrLayout& layout = out.layout;
    if (layout.bitDepth != bitDepth_) return std::unexpected(YCbCrError::unsupportedBitDepth);
    const std::array<const std::uint8_t*, 3> data{out.data[0], out.data[1], out.data[2]};
    if (const auto error = ycbcr::check(layout, data, out.strides)) return std::unexpected(*error);
    if (pixels.width != layout.width || pixels.height != layout.height) return std::unexpected(YCbCrError::sizeMismatch);
    forEachBand({layout.chromaWidth(), layout.chromaHeight()}, maxThreads, [&](int first, int end) {
        if (bitDepth_ > 8)
            encodeChromaRows<std::uint16_t>(pixels, out, first, end);
        else
            encodeChromaRows<std::uint8_t>(pixels, out, first, end);
    });
    return {};
}

} // namespace tw
