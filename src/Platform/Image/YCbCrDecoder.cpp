/*
 * Turns planes of 8- or 10-bit Y'CbCr codes into linear RGBA floats in Rec.709 primaries. The
 * constructor does the costly work once, filling code tables, matrix terms and transfer curves
 * that the const decoding methods then share. decode() checks the planes and splits the picture
 * into bands of rows; decodeRows() lets the vector rows take whole groups of eight or sixteen
 * columns, and portableRows() finishes from the column they stopped at. Both must agree on the
 * arithmetic, because a row can be part vector and part portable, and because vector lanes a curve
 * cannot answer are redone by decodePixel(). decodeExact() stands apart and works from the
 * formulas without the code tables.
 */
#include "Platform/Image/YCbCrDecoder.h"

#include "Platform/Image/CpuFeatures.h"
#include "Platform/Image/ParallelTiles.h"
#include "Platform/Image/YCbCrAvx2.h"
#include "Platform/Image/YCbCrAvx512.h"
#include "Platform/Image/YCbCrMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tw {

namespace {

// The coded signal of a video-range frame reaches about -0.07...1.09 in Y' and
// further in R'G'B' after the matrix; the PQ and HLG tables cover that with
// margin and the exact curve answers beyond it.
constexpr float kTableLow = -0.5f;
constexpr float kTableHigh = 1.5f;
// The span of 2.0 over 8192 segments makes each one 1/4096 wide.
constexpr int kTableSegments = 8192;

// Scene luminance above this is beyond any coded signal.
constexpr float kGainTableHigh = 1.5f;
// The gain is a small power of the luminance, which bends hardest near 0, so the range below 1/64
// has a table of its own. With 4096 segments in each, a near segment is about 3.8e-6 wide and a
// far one about 3.6e-4, some 95 times wider.
constexpr float kGainNearEnd = 1.0f / 64.0f;
constexpr int kGainSegments = 4096;

// The exponent is the system gamma less one because the result multiplies R, G and B, which
// already carry the first power of the scene light.
float hlgGamma(float ys) { return std::pow(ys, color::kHLGSystemGamma - 1.0f); }

// SegmentTable takes plain functions; one per transfer.
float decodePQ(float v) { return ycbcr::decodeTransfer(VideoTransfer::pq, v); }
float decodeHLG(float v) { return ycbcr::decodeTransfer(VideoTransfer::hlg, v); }

// BT.709 and sRGB take their power form (YCbCrPowerTransfer.h) instead.
std::optional<color::SegmentTable> transferTable(VideoTransfer transfer) {
    // An empty result has two meanings: BT.709 and sRGB go through power_ instead, while linear
    // needs no curve, so linearise() leaves its values as they are.
    switch (transfer) {
    case VideoTransfer::bt709:
    case VideoTransfer::sRGB: return std::nullopt;
    case VideoTransfer::pq: return color::SegmentTable(decodePQ, kTableLow, kTableHigh, kTableSegments);
    case VideoTransfer::hlg: return color::SegmentTable(decodeHLG, kTableLow, kTableHigh, kTableSegments);
    case VideoTransfer::linear: return std::nullopt;
    }
    return std::nullopt;
}

// Bytes are returned as they are, without shift or mask. Words are copied with memcpy, so the row
// needs no 16-bit alignment. A 10-bit sample held in the high bits, such as 0xFFC0, gives 0xFFC0
// >> 6 = 1023; the mask drops stray bits above a low-aligned sample, which would otherwise index
// past the code tables.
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

// Any depth other than 10 is taken as 8, and check() later turns away planes whose depth differs
// from the one kept here.
YCbCrDecoder::YCbCrDecoder(VideoColorEncoding encoding, int bitDepth)
    : encoding_(encoding), bitDepth_(bitDepth == 10 ? 10 : 8), power_(ycbcr::decodingPowerTransfer(encoding.transfer)),
      transfer_(transferTable(encoding.transfer)),
      gamut_(ycbcr::toRec709(encoding.primaries)) {
    const ycbcr::CodeScale scale = ycbcr::codeScale(encoding.range, bitDepth_);
    // One entry per code, so decodePixel() can index by the raw sample.
    luma_.resize(static_cast<std::size_t>(scale.maxCode) + 1);
    chroma_.resize(luma_.size());
    // By the reciprocal, as the AVX2 rows compute it (a multiply, where a division would cost them more).
    const float lumaStep = 1.0f / scale.lumaScale, chromaStep = 1.0f / scale.chromaScale;
    for (std::size_t code = 0; code < luma_.size(); ++code) {
        luma_[code] = (static_cast<float>(code) - scale.lumaOffset) * lumaStep;
        chroma_[code] = (static_cast<float>(code) - scale.chromaOffset) * chromaStep;
    }
    // The terms come from solving Y' = kr R' + kg G' + kb B' for each channel. With BT.709's kr =
    // 0.2126 and kb = 0.0722, kg is 0.7152, crToR_ 1.5748, cbToB_ 1.8556, cbToG_ about -0.1873 and
    // crToG_ about -0.4681.
    const ycbcr::LumaCoefficients k = ycbcr::coefficients(encoding.matrix);
    const float kg = 1.0f - k.kr - k.kb;
    crToR_ = 2.0f * (1.0f - k.kr);
    cbToB_ = 2.0f * (1.0f - k.kb);
    cbToG_ = -k.kb * cbToB_ / kg;
    crToG_ = -k.kr * crToR_ / kg;
    // Rounded to float once here, so that the portable and vector rows multiply by the same nine
    // values; decodeExact() keeps the original matrix.
    if (gamut_)
        for (std::size_t i = 0; i < 9; ++i) gamutF_[i] = static_cast<float>(gamut_->m[i]);
    if (power_) {
        // Each of R', G' and B' is a sum of terms that each move one way with
        // one code, in roundings that keep the order, so the corners of the
        // code box bound them all.
        float largest = 0;
        for (const float yn : {luma_.front(), luma_.back()})
            for (const float cb : {chroma_.front(), chroma_.back()})
                for (const float cr : {chroma_.front(), chroma_.back()})
                    largest = std::max({largest, std::fabs(yn + crToR_ * cr), std::fabs(yn + cbToG_ * cb + crToG_ * cr),
                                        std::fabs(yn + cbToB_ * cb)});
        // When this holds, the eight-lane rows use a form of the curve that reports no unanswered
        // lanes, so the bound has to cover every code the tables can hold. Changing the matrix
        // terms or code tables after this point would invalidate it.
        powerInLowOctaves_ = largest < power_->lowOctavesLimit();
    }
    // R' depends on Y' and Cr alone and B' on Y' and Cb alone, so each fits a table of 256 x 256
    // floats, 512 KiB for the two; G' needs all three codes and stays with the curve. With a gamut
    // matrix the final R and B would depend on all three codes too.
    if (power_ && !gamut_ && bitDepth_ == 8) {
        // 128 K curve evaluations once per decoder; a 1080p frame takes 4 M.
        constexpr std::size_t codes = 256;
        redBlueByCodes_.resize(2 * codes * codes);
        for (std::size_t c = 0; c < codes; ++c) {
            for (std::size_t y = 0; y < codes; ++y) {
                // Red fills the first 65536 entries and blue the next 65536, both with the chroma
                // code as the high byte of the index. For y = 16 and a chroma code of 128 that is
                // entry 32784 for red and 98320 for blue. redBlueByCodes() relies on this layout.
                redBlueByCodes_[c * codes + y] = powerCurve(luma_[y] + crToR_ * chroma_[c]);
                redBlueByCodes_[codes * codes + c * codes + y] = powerCurve(luma_[y] + cbToB_ * chroma_[c]);
            }
        }
    }
    // Taken from the encoding's own primaries, because linearise() applies the HLG gain before the
    // gamut matrix.
    hlgWeights_ = color::luminanceWeights(ycbcr::chromaticities(encoding.primaries));
    if (encoding.transfer == VideoTransfer::hlg) {
        // The two tables meet at kGainNearEnd, and both the scalar and the vector code send a
        // luminance of exactly that value to the second one.
        hlgGainNear_.emplace(hlgGamma, 0.0f, kGainNearEnd, kGainSegments);
        hlgGain_.emplace(hlgGamma, kGainNearEnd, kGainTableHigh, kGainSegments);
    }
}

// Needs power_ to be set. The curve clears `answered` for inputs outside its reach, and the
// general transfer function then supplies the value, so callers get a result either way.
float YCbCrDecoder::powerCurve(float v) const {
    bool answered = true;
    const float l = (*power_)(v, answered);
    return answered ? l : ycbcr::decodeTransfer(encoding_.transfer, v);
}

// The order matters: first the transfer curve, then the HLG gain from the luminance of the linear
// values, and last the change of primaries. YCbCrDecoderFastRows::linearise() follows the same
// steps.
Float3 YCbCrDecoder::linearise(float r, float g, float b) const {
    if (power_) {
        r = powerCurve(r);
        g = powerCurve(g);
        b = powerCurve(b);
    } else if (transfer_) {
        const auto& t = *transfer_;
        // Written as v >= kTableLow so that NaN fails the test and takes the direct curve,
        // together with values below the table.
        const auto curve = [&](float v) { return v >= kTableLow ? t(v) : ycbcr::decodeTransfer(encoding_.transfer, v); };
        r = curve(r);
        g = curve(g);
        b = curve(b);
    }
    if (encoding_.transfer == VideoTransfer::hlg) {
        const float ys = hlgWeights_[0] * r + hlgWeights_[1] * g + hlgWeights_[2] * b;
        constexpr float peak = color::kHLGNominalPeakNits / color::kReferenceWhiteNits;
        // The negated test gives gain 0 to zero, negative and NaN luminance alike, so neither
        // table is asked for a power of such a value. A luminance of 0.01 reads the near table and
        // 0.5 the far one.
        const float gain = !(ys > 0) ? 0.0f : peak * (ys < kGainNearEnd ? (*hlgGainNear_)(ys) : (*hlgGain_)(ys));
        r *= gain;
        g *= gain;
        b *= gain;
    }
    if (!gamut_) return {r, g, b};
    const auto& m = gamutF_;
    // Summed left to right, as gamutRow() and gamutRow16() do; another order could round
    // differently and leave a seam where the vector columns end.
    return {m[0] * r + m[1] * g + m[2] * b, m[3] * r + m[4] * g + m[5] * b, m[6] * r + m[7] * g + m[8] * b};
}

// The codes index the tables unchecked, so each must be at most the depth's largest code. Besides
// the portable rows, the vector patches come here with the codes they had already unpacked.
Float3 YCbCrDecoder::decodePixel(int y, int cb, int cr) const {
    const float yn = luma_[static_cast<std::size_t>(y)];
    const float cbn = chroma_[static_cast<std::size_t>(cb)];
    const float crn = chroma_[static_cast<std::size_t>(cr)];
    return linearise(yn + crToR_ * crn, yn + cbToG_ * cbn + crToG_ * crn, yn + cbToB_ * cbn);
}

// Decodes columns firstColumn up to the width for rows firstRow up to, but not including, endRow.
// A firstColumn equal to the width leaves nothing to do. With semi-planar 4:2:0, pixel (5, 5)
// reads chroma row 2 with cx = 2, so Cb is sample 4 and Cr sample 5.
template <typename Sample>
void YCbCrDecoder::portableRows(const YCbCrPlanes& planes, const MutableFloatRows& out, int firstRow, int endRow,
                                int firstColumn) const {
    const YCbCrLayout& layout = planes.layout;
    const int shift = layout.highBitAligned ? 16 - bitDepth_ : 0;
    const int mask = (1 << bitDepth_) - 1;
    // Both 4:2:2 and 4:2:0 halve the chroma across; the line below halves it down for 4:2:0 alone.
    const int chromaShiftX = layout.sampling == ChromaSampling::yuv444 ? 0 : 1;
    const int chromaShiftY = layout.sampling == ChromaSampling::yuv420 ? 1 : 0;
    const bool semiPlanar = layout.arrangement == PlaneArrangement::semiPlanar;
    for (int y = firstRow; y < endRow; ++y) {
        const std::uint8_t* lumaRow = planes.data[0] + planes.strides[0] * static_cast<std::size_t>(y);
        const auto cy = static_cast<std::size_t>(y >> chromaShiftY);
        const std::uint8_t* cbRow = planes.data[1] + planes.strides[1] * cy;
        const std::uint8_t* crRow = semiPlanar ? cbRow : planes.data[2] + planes.strides[2] * cy;
        float* pixel = out.pixel(firstColumn, y);
        for (int x = firstColumn; x < layout.width; ++x, pixel += 4) {
            const int cx = x >> chromaShiftX;
            const int cbIndex = semiPlanar ? 2 * cx : cx;
            const int crIndex = semiPlanar ? 2 * cx + 1 : cx;
            const Float3 rgb = decodePixel(readSample<Sample>(lumaRow, x, shift, mask),
                                           readSample<Sample>(cbRow, cbIndex, shift, mask),
                                           readSample<Sample>(crRow, crIndex, shift, mask));
            pixel[0] = rgb[0];
            pixel[1] = rgb[1];
            pixel[2] = rgb[2];
            pixel[3] = 1.0f;
        }
    }
}

#if defined(__x86_64__)

namespace lanes = ycbcr::avx2;

namespace wide = ycbcr::avx512;

// What both vector row loops take of a layout: the sample width and bit
// position, and where each row's luma and chroma samples start.
struct FastRowLayout {
    // Keeps a reference to the planes, so it must not outlive them.
    FastRowLayout(const YCbCrPlanes& planes, int bitDepth)
        : planes_(planes), bytes(bitDepth <= 8), sampleBytes(bytes ? 1 : 2),
          shift(planes.layout.highBitAligned ? 16 - bitDepth : 0),
          semiPlanar(planes.layout.arrangement == PlaneArrangement::semiPlanar),
          chromaShiftY(planes.layout.sampling == ChromaSampling::yuv420 ? 1 : 0) {}

    struct Row {
        const std::uint8_t* luma;
        const std::uint8_t* cb;
        const std::uint8_t* cr;
    };

    // For semi-planar layouts cr repeats the cb pointer, and the third plane is not touched.
    Row row(int y) const {
        const auto cy = static_cast<std::size_t>(y >> chromaShiftY);
        const std::uint8_t* cb = planes_.data[1] + planes_.strides[1] * cy;
        return {planes_.data[0] + planes_.strides[0] * static_cast<std::size_t>(y), cb,
                semiPlanar ? cb : planes_.data[2] + planes_.strides[2] * cy};
    }

    // The chroma block of pixel x: interleaved pairs when semi-planar.
    const std::uint8_t* cbAt(const Row& r, std::size_t x) const { return r.cb + sampleBytes * (semiPlanar ? x : x / 2); }
    // Null when semi-planar, since loadHalvedChroma() then takes both channels from the pairs at
    // cbAt(). For 10-bit samples at x = 16, the pairs start 32 bytes into the row, while separate
    // planes start at 16 bytes. x must be even, or the start would fall inside a chroma block.
    const std::uint8_t* crAt(const Row& r, std::size_t x) const { return semiPlanar ? nullptr : r.cr + sampleBytes * (x / 2); }

private:
    const YCbCrPlanes& planes_;

public:
    // Members are initialised in the order they are declared and sampleBytes is computed from
    // bytes, so bytes has to stay ahead of it.
    const bool bytes;
    const std::size_t sampleBytes;
    const int shift;
    const bool semiPlanar;
    const int chromaShiftY;
};

// The decoder's rows eight pixels at a time (sixteen with AVX-512 for the power
// curves), lane for lane the portable arithmetic; pixels a curve cannot answer
// are decoded by decodePixel.
struct YCbCrDecoderFastRows {
    // Answers the pixel columns it decoded (none when the layout or encoding
    // keeps to the portable rows). `widest` allows the AVX-512 rows.
    static int decode(const YCbCrDecoder& d, const YCbCrPlanes& planes, const MutableFloatRows& out, int firstRow,
                      int endRow, bool widest) {
        const YCbCrLayout& layout = planes.layout;
        // The vector loaders repeat each chroma sample for two pixels, which rules out 4:4:4, and
        // a linear transfer has neither a table nor a power curve to run.
        if (layout.sampling == ChromaSampling::yuv444 || (!d.transfer_ && !d.power_) || !cpuHasAvx2Fma()) return 0;
        if (d.power_ && !d.power_->fused) return 0; // the rows fuse as the curve does, or not at all
        // rowsOf() dereferences both gain tables for HLG without asking again.
        if (d.encoding_.transfer == VideoTransfer::hlg && (!d.hlgGainNear_ || !d.hlgGain_)) return 0;
        // A width from 8 to 15 would give sixteen-lane rows no whole group, so it goes to the
        // eight-lane rows. At width 30, rows16() takes 16 columns and the other 14 go to the
        // portable rows.
        if (widest && d.power_ && layout.width >= 16 && cpuHasAvx512()) return rows16(d, planes, out, firstRow, endRow);
        return rows(d, planes, out, firstRow, endRow);
    }

private:
    // k is the index of the row's first element: 0, 3 or 6.
    TW_YCBCR_AVX512_INLINE static __m512 gamutRow16(const YCbCrDecoder& d, std::size_t k, __m512 r, __m512 g, __m512 b) {
        const auto& m = d.gamutF_;
        return wide::add(wide::add(wide::mul(wide::splat(m[k]), r), wide::mul(wide::splat(m[k + 1]), g)),
                         wide::mul(wide::splat(m[k + 2]), b));
    }

    // rows() for the power curves, sixteen pixels at a time.
    TW_YCBCR_AVX512 static int rows16(const YCbCrDecoder& d, const YCbCrPlanes& planes, const MutableFloatRows& out,
                                      int firstRow, int endRow) {
        const YCbCrLayout& layout = planes.layout;
        const wide::Power16 curve = wide::loadPower(*d.power_);
        const ycbcr::CodeScale scale = ycbcr::codeScale(d.encoding_.range, d.bitDepth_);
        // The step is the reciprocal the constructor used, so each lane gets the same float that
        // luma_ holds for its code.
        const __m512 lumaOffset = wide::splat(scale.lumaOffset), lumaStep = wide::splat(1.0f / scale.lumaScale);
        const __m512 chromaOffset = wide::splat(scale.chromaOffset);
        const __m512 chromaStep = wide::splat(1.0f / scale.chromaScale);
        const __m512 crToR = wide::splat(d.crToR_), cbToG = wide::splat(d.cbToG_);
        const __m512 crToG = wide::splat(d.crToG_), cbToB = wide::splat(d.cbToB_);
        const FastRowLayout rows(planes, d.bitDepth_);
        // Partial groups are left out, so loads and stores stay within the width: 1366 pixels make
        // 85 groups, or 1360 columns, and leave 6.
        const int groups = layout.width / 16;
        for (int y = firstRow; y < endRow; ++y) {
            const FastRowLayout::Row row = rows.row(y);
            for (int group = 0; group < groups; ++group) {
                const std::size_t x = 16 * static_cast<std::size_t>(group);
                const __m512i yCode = wide::widenSamples(row.luma + rows.sampleBytes * x, 16, rows.bytes, rows.shift);
                __m512i cbCode, crCode;
                wide::loadHalvedChroma(rows.cbAt(row, x), rows.crAt(row, x), rows.semiPlanar, rows.bytes, rows.shift,
                                       cbCode, crCode);
                const __m512 yn = wide::mul(wide::sub(wide::toFloat(yCode), lumaOffset), lumaStep);
                const __m512 cb = wide::mul(wide::sub(wide::toFloat(cbCode), chromaOffset), chromaStep);
                const __m512 cr = wide::mul(wide::sub(wide::toFloat(crCode), chromaOffset), chromaStep);
                // One bit per pixel, gathered over the three channels: a pixel is redone if any
                // one of them went unanswered.
                int fix = 0;
                __m512 r = wide::power(curve, wide::add(yn, wide::mul(crToR, cr)), fix);
                __m512 g = wide::power(curve, wide::add(wide::add(yn, wide::mul(cbToG, cb)), wide::mul(crToG, cr)), fix);
                __m512 b = wide::power(curve, wide::add(yn, wide::mul(cbToB, cb)), fix);
                if (d.gamut_) {
                    // Red and green wait in r2 and g2 because the blue row still needs the old r
                    // and g.
                    const __m512 r2 = gamutRow16(d, 0, r, g, b), g2 = gamutRow16(d, 3, r, g, b);
                    b = gamutRow16(d, 6, r, g, b);
                    r = r2, g = g2;
                }
                float* pixel = out.pixel(static_cast<int>(x), y);
                wide::storeRgba(pixel, r, g, b);
                // Has to follow storeRgba(), which writes all sixteen pixels and would overwrite
                // the corrected ones.
                if (fix) patch16(d, fix, yCode, cbCode, crCode, pixel);
            }
        }
        // decodeRows() starts the portable columns here, so this must be the number of columns
        // written in every row.
        return 16 * groups;
    }

    TW_YCBCR_AVX512 static void patch16(const YCbCrDecoder& d, int fix, __m512i yCode, __m512i cbCode, __m512i crCode,
                                        float* pixels) {
        // The aligned stores below require 64-byte alignment.
        alignas(64) int ys[16], cbs[16], crs[16];
        _mm512_store_si512(ys, yCode);
        _mm512_store_si512(cbs, cbCode);
        _mm512_store_si512(crs, crCode);
        // Visits the set bits from the lowest up, clearing one each round: a mask of 0b10100
        // redoes pixel 2, then pixel 4. Alpha keeps the 1 already stored.
        for (; fix != 0; fix &= fix - 1) {
            const int k = __builtin_ctz(static_cast<unsigned>(fix));
            const Float3 rgb = d.decodePixel(ys[k], cbs[k], crs[k]);
            float* p = pixels + 4 * k;
            p[0] = rgb[0], p[1] = rgb[1], p[2] = rgb[2];
        }
    }

    // Tables the encoding does not use are left zeroed, so usePower and hlg must be consulted
    // before reading them.
    struct Curves {
        lanes::Power8 power;
        lanes::Table8 transfer, gainNear, gain;
        bool usePower, hlg;
    };

    // Turns the table's per-lane mask into fix bits: if only lane 2 is outside, the movemask is
    // 0xFB and bit 0x04 is added.
    TW_YCBCR_AVX2_INLINE static __m256 lookup(const lanes::Table8& table, __m256 x, int& fix) {
        __m256 inside;
        const __m256 v = lanes::lookup(table, x, inside);
        fix |= ~_mm256_movemask_ps(inside) & 0xFF;
        return v;
    }

    // YCbCrDecoder::linearise over eight lanes. `LowOctaves`: the decoder's
    // R'G'B' never leave the power curve's lower octaves, so its lanes are not checked.
    template <bool LowOctaves>
    TW_YCBCR_AVX2_INLINE static void linearise(const YCbCrDecoder& d, const Curves& c, __m256& r, __m256& g,
                                               __m256& b, int& fix) {
        if constexpr (LowOctaves) {
            r = lanes::powerInLowOctaves(c.power, r);
            g = lanes::powerInLowOctaves(c.power, g);
            b = lanes::powerInLowOctaves(c.power, b);
        } else if (c.usePower) {
            r = lanes::power(c.power, r, fix);
            g = lanes::power(c.power, g, fix);
            b = lanes::power(c.power, b, fix);
        } else {
            r = lookup(c.transfer, r, fix);
            g = lookup(c.transfer, g, fix);
            b = lookup(c.transfer, b, fix);
        }
        if (c.hlg) {
            const __m256 ys = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(d.hlgWeights_[0]), r),
                                                          _mm256_mul_ps(_mm256_set1_ps(d.hlgWeights_[1]), g)),
                                            _mm256_mul_ps(_mm256_set1_ps(d.hlgWeights_[2]), b));
            // Both tables are read for all eight lanes, and the blends then keep the value and the
            // inside mask of the one that applies. Being outside the other table does not mark a
            // lane.
            __m256 nearInside, farInside;
            const __m256 nearGain = lanes::lookup(c.gainNear, ys, nearInside);
            const __m256 farGain = lanes::lookup(c.gain, ys, farInside);
            const __m256 positive = _mm256_cmp_ps(ys, _mm256_setzero_ps(), _CMP_GT_OQ);
            // c.gain.low is the start of the second table, the same limit the scalar code tests as
            // kGainNearEnd.
            const __m256 near = _mm256_cmp_ps(ys, c.gain.low, _CMP_LT_OQ);
            constexpr float peak = color::kHLGNominalPeakNits / color::kReferenceWhiteNits;
            // The mask clears the gain to 0 where the luminance is not above 0, NaN included, as
            // the scalar test does.
            const __m256 gain = _mm256_and_ps(
                positive, _mm256_mul_ps(_mm256_set1_ps(peak), _mm256_blendv_ps(farGain, nearGain, near)));
            // Lanes with luminance not above 0 count as answered whatever the tables said, since
            // their gain is 0 by rule.
            const __m256 answered = _mm256_or_ps(_mm256_andnot_ps(positive, _mm256_castsi256_ps(_mm256_set1_epi32(-1))),
                                                 _mm256_blendv_ps(farInside, nearInside, near));
            fix |= ~_mm256_movemask_ps(answered) & 0xFF;
            r = _mm256_mul_ps(r, gain);
            g = _mm256_mul_ps(g, gain);
            b = _mm256_mul_ps(b, gain);
        }
        if (!d.gamut_) return;
        const __m256 r2 = gamutRow(d, 0, r, g, b), g2 = gamutRow(d, 3, r, g, b), b2 = gamutRow(d, 6, r, g, b);
        r = r2, g = g2, b = b2;
    }

    // Row k / 3 of the float gamut matrix, summed left to right.
    TW_YCBCR_AVX2_INLINE static __m256 gamutRow(const YCbCrDecoder& d, std::size_t k, __m256 r, __m256 g, __m256 b) {
        const auto& m = d.gamutF_;
        return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(m[k]), r), _mm256_mul_ps(_mm256_set1_ps(m[k + 1]), g)),
                             _mm256_mul_ps(_mm256_set1_ps(m[k + 2]), b));
    }

    TW_YCBCR_AVX2 static lanes::Table8 table(const color::SegmentTable& t) {
        return lanes::loadTable(t.segments(), t.low(), t.high(), t.inverseStep(), t.lastSegment());
    }

    // Settles both choices once per call, so the inner loop is compiled for each combination and
    // does not test them for every group.
    TW_YCBCR_AVX2 static int rows(const YCbCrDecoder& d, const YCbCrPlanes& planes, const MutableFloatRows& out,
                                  int firstRow, int endRow) {
        const bool tables = !d.redBlueByCodes_.empty();
        if (d.powerInLowOctaves_)
            return tables ? rowsOf<true, true>(d, planes, out, firstRow, endRow)
                          : rowsOf<true, false>(d, planes, out, firstRow, endRow);
        return tables ? rowsOf<false, true>(d, planes, out, firstRow, endRow)
                      : rowsOf<false, false>(d, planes, out, firstRow, endRow);
    }

    // The decoder's R and B of eight 8-bit pixels from its code tables: what
    // the curve gives them, read instead of evaluated.
    TW_YCBCR_AVX2_INLINE static void redBlueByCodes(const YCbCrDecoder& d, __m256i yCode, __m256i cbCode,
                                                    __m256i crCode, __m256& r, __m256& b) {
        const float* table = d.redBlueByCodes_.data();
        // The OR acts as an addition because an 8-bit luma code fits below the shifted chroma
        // code. Adding 256 to Cb before the shift skips the 65536 red entries.
        const __m256i redAt = _mm256_or_si256(_mm256_slli_epi32(crCode, 8), yCode);
        const __m256i blueAt = _mm256_or_si256(_mm256_slli_epi32(_mm256_add_epi32(cbCode, _mm256_set1_epi32(256)), 8), yCode);
        r = _mm256_i32gather_ps(table, redAt, 4);
        b = _mm256_i32gather_ps(table, blueAt, 4);
    }

    // `CodeTables`: R and B come from the decoder's tables, only G' goes
    // through the curve (no gamut change and no HLG then).
    template <bool LowOctaves, bool CodeTables>
    TW_YCBCR_AVX2 static int rowsOf(const YCbCrDecoder& d, const YCbCrPlanes& planes, const MutableFloatRows& out,
                                    int firstRow, int endRow) {
        const YCbCrLayout& layout = planes.layout;
        const bool hlg = d.encoding_.transfer == VideoTransfer::hlg;
        // The initialisers follow the declaration order of Curves: power, transfer, near gain, far
        // gain, then the two flags.
        const Curves curves{d.power_ ? lanes::loadPower(*d.power_) : lanes::Power8{},
                            d.transfer_ ? table(*d.transfer_) : lanes::Table8{},
                            hlg ? table(*d.hlgGainNear_) : lanes::Table8{},
                            hlg ? table(*d.hlgGain_) : lanes::Table8{},
                            d.power_.has_value(),
                            hlg};
        const ycbcr::CodeScale scale = ycbcr::codeScale(d.encoding_.range, d.bitDepth_);
        const __m256 lumaOffset = _mm256_set1_ps(scale.lumaOffset), lumaStep = _mm256_set1_ps(1.0f / scale.lumaScale);
        const __m256 chromaOffset = _mm256_set1_ps(scale.chromaOffset);
        const __m256 chromaStep = _mm256_set1_ps(1.0f / scale.chromaScale);
        const __m256 crToR = _mm256_set1_ps(d.crToR_), cbToG = _mm256_set1_ps(d.cbToG_);
        const __m256 crToG = _mm256_set1_ps(d.crToG_), cbToB = _mm256_set1_ps(d.cbToB_);
        const FastRowLayout rows(planes, d.bitDepth_);
        const int groups = layout.width / 8;
        for (int y = firstRow; y < endRow; ++y) {
            const FastRowLayout::Row row = rows.row(y);
            for (int group = 0; group < groups; ++group) {
                const std::size_t x = 8 * static_cast<std::size_t>(group);
                const __m256i yCode = lanes::loadLuma(row.luma + rows.sampleBytes * x, rows.bytes, rows.shift);
                __m256i cbCode, crCode;
                lanes::loadHalvedChroma(rows.cbAt(row, x), rows.crAt(row, x), rows.semiPlanar, rows.bytes, rows.shift,
                                        cbCode, crCode);
                // The code tables hold (code - offset) * (1 / scale); the same product here.
                const __m256 yn = _mm256_mul_ps(_mm256_sub_ps(_mm256_cvtepi32_ps(yCode), lumaOffset), lumaStep);
                const __m256 cb = _mm256_mul_ps(_mm256_sub_ps(_mm256_cvtepi32_ps(cbCode), chromaOffset), chromaStep);
                const __m256 cr = _mm256_mul_ps(_mm256_sub_ps(_mm256_cvtepi32_ps(crCode), chromaOffset), chromaStep);
                // Computed ahead of the branch because both ways need it, with the terms added in
                // decodePixel()'s order.
                __m256 g = _mm256_add_ps(_mm256_add_ps(yn, _mm256_mul_ps(cbToG, cb)), _mm256_mul_ps(crToG, cr));
                __m256 r, b;
                int fix = 0;
                if constexpr (CodeTables) {
                    redBlueByCodes(d, yCode, cbCode, crCode, r, b);
                    // R and B cannot set fix bits here: their table entries came from
                    // powerCurve(), which had already fallen back where the curve gave no answer.
                    g = LowOctaves ? lanes::powerInLowOctaves(curves.power, g) : lanes::power(curves.power, g, fix);
                } else {
                    r = _mm256_add_ps(yn, _mm256_mul_ps(crToR, cr));
                    b = _mm256_add_ps(yn, _mm256_mul_ps(cbToB, cb));
                    linearise<LowOctaves>(d, curves, r, g, b, fix);
                }
                float* pixel = out.pixel(static_cast<int>(x), y);
                lanes::storeRgba(pixel, r, g, b);
                if (fix) patch(d, fix, yCode, cbCode, crCode, pixel);
            }
        }
        return 8 * groups;
    }

    // Eight-lane counterpart of patch16(); the aligned stores need the 32-byte alignment.
    TW_YCBCR_AVX2 static void patch(const YCbCrDecoder& d, int fix, __m256i yCode, __m256i cbCode, __m256i crCode,
                                    float* pixels) {
        alignas(32) int ys[8], cbs[8], crs[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(ys), yCode);
        _mm256_store_si256(reinterpret_cast<__m256i*>(cbs), cbCode);
        _mm256_store_si256(reinterpret_cast<__m256i*>(crs), crCode);
        for (; fix != 0; fix &= fix - 1) {
            const int k = __builtin_ctz(static_cast<unsigned>(fix));
            const Float3 rgb = d.decodePixel(ys[k], cbs[k], crs[k]);
            float* p = pixels + 4 * k;
            p[0] = rgb[0], p[1] = rgb[1], p[2] = rgb[2];
        }
    }
};

#else

// Without x86-64 no columns are decoded here, so the portable rows start at column 0.
struct YCbCrDecoderFastRows {
    static int decode(const YCbCrDecoder&, const YCbCrPlanes&, const MutableFloatRows&, int, int, bool) { return 0; }
};

#endif

// The depth comes first because the code tables were sized for one depth, and samples of another
// would index them wrongly.
std::expected<void, YCbCrError> YCbCrDecoder::check(const YCbCrPlanes& planes) const {
    if (planes.layout.bitDepth != bitDepth_) return std::unexpected(YCbCrError::unsupportedBitDepth);
    if (const auto error = ycbcr::check(planes.layout, planes.data, planes.strides)) return std::unexpected(*error);
    return {};
}

// Does not validate the planes; decode() calls check() before coming here, and a direct caller has
// to do the same. CodePath::portable skips the vector rows, and the sixteen-lane ones need
// CodePath::fastest.
void YCbCrDecoder::decodeRows(const YCbCrPlanes& planes, int firstRow, int endRow, const MutableFloatRows& out,
                              CodePath path) const {
    const int done = path == CodePath::portable
                         ? 0
                         : YCbCrDecoderFastRows::decode(*this, planes, out, firstRow, endRow, path == CodePath::fastest);
    if (bitDepth_ > 8)
        portableRows<std::uint16_t>(planes, out, firstRow, endRow, done);
    else
        portableRows<std::uint8_t>(planes, out, firstRow, endRow, done);
}

// On failure `out` is left as it was. A buffer that already has the right size is reused, so a
// caller decoding many frames can pass the same one again.
std::expected<void, YCbCrError> YCbCrDecoder::decode(const YCbCrPlanes& planes, PixelBuffer& out, int maxThreads,
                                                     CodePath path) const {
    if (auto checked = check(planes); !checked) return checked;
    const int width = planes.layout.width;
    const int height = planes.layout.height;
    if (out.width != width || out.height != height) out = PixelBuffer::unfilled(width, height); // every pixel is decoded below
    // Each call writes rows first up to end and reads the decoder through const methods, so bands
    // share no output rows.
    forEachBand({width, height}, maxThreads, [&](int first, int end) { decodeRows(planes, first, end, rowsOf(out), path); });
    return {};
}

std::expected<PixelBuffer, YCbCrError> YCbCrDecoder::decode(const YCbCrPlanes& planes, int maxThreads) const {
    PixelBuffer out;
    if (auto done = decode(planes, out, maxThreads); !done) return std::unexpected(done.error());
    return out;
}

// Divides by the scales where the tables multiply by a reciprocal, so the last bits may differ
// from decodePixel().
Float3 YCbCrDecoder::decodeExact(int y, int cb, int cr) const {
    const ycbcr::CodeScale scale = ycbcr::codeScale(encoding_.range, bitDepth_);
    const float yn = (static_cast<float>(y) - scale.lumaOffset) / scale.lumaScale;
    const float cbn = (static_cast<float>(cb) - scale.chromaOffset) / scale.chromaScale;
    const float crn = (static_cast<float>(cr) - scale.chromaOffset) / scale.chromaScale;
    const ycbcr::LumaCoefficients k = ycbcr::coefficients(encoding_.matrix);
    const float r = yn + 2.0f * (1.0f - k.kr) * crn;
    const float b = yn + 2.0f * (1.0f - k.kb) * cbn;
    // Solves the luma equation for green directly. With neutral chroma, cbn and crn are 0, r and b
    // equal yn, and this gives yn as well, apart from rounding.
    const float g = (yn - k.kr * r - k.kb * b) / (1.0f - k.kr - k.kb);
    const VideoTransfer t = encoding_.transfer;
    Float3 rgb{ycbcr::decodeTransfer(t, r), ycbcr::decodeTransfer(t, g), ycbcr::decodeTransfer(t, b)};
    if (t == VideoTransfer::hlg) {
        // Replaces the three values above, starting again from the coded r, g and b because the
        // HLG gain ties the channels together.
        rgb = color::hlgDecode({r, g, b}, hlgWeights_);
    }
    return gamut_ ? gamut_->apply(rgb) : rgb;
}

} // namespace tw
