#include "Platform/Image/YCbCrEncoder.h"

#include "Platform/Image/CpuFeatures.h"
#include "Platform/Image/ParallelTiles.h"
#include "Platform/Image/YCbCrAvx2.h"
#include "Platform/Image/YCbCrAvx512.h"
#include "Platform/Image/YCbCrMath.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace tw {

namespace {

// The per-pixel powers dominate a frame's coding. PQ's usual span of linear
// values is interpolated (well within a tenth of a 10-bit code) and the exact
// curve answers outside it; BT.709 and sRGB take their power form
// (YCbCrPowerTransfer.h), which reads no table per sample.
constexpr float kTableLow = 1.0f / 256.0f;
constexpr float kTableHigh = 2.0f;
constexpr int kTableSegments = 8192;

float encodePQ(float v) { return ycbcr::encodeTransfer(VideoTransfer::pq, v); }

// HLG codes per pixel through the OOTF, so it keeps the exact path.
std::optional<color::SegmentTable> transferTable(VideoTransfer transfer) {
    if (transfer == VideoTransfer::pq) return color::SegmentTable(encodePQ, kTableLow, kTableHigh, kTableSegments);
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

// What the vector rows read, as plain values (registers are made inside them).
struct FastRows {
    const ycbcr::PowerTransfer* power; // or else the table
    float lowOctavesLimit;
    const color::SegmentTable* table;
    const double* gamut; // null for Rec.709 primaries
    float kr, kg, kb, cbFactor, crFactor, blockShare;
    ycbcr::CodeScale scale;
    int shift;
    int blockH;
    bool bytes;
    bool semiPlanar;
};

#if defined(__x86_64__)

namespace lanes = ycbcr::avx2;

struct Curve8 {
    lanes::Power8 power;
    lanes::Table8 table;
    bool usePower;
    // Magnitudes below this need no range check (none when 0).
    __m256 lowOctavesLimit;
    // The largest float below that limit, as bits (0 when there is none).
    __m256i highestInLowOctaves;
};

// One channel of eight pixels through the curve; lanes it cannot answer are
// added to `fix`. `ScalesInput`: as PowerTransfer::scalesInput().
template <bool ScalesInput>
TW_YCBCR_AVX2_INLINE __m256 curve(const Curve8& c, __m256 x, int& fix) {
    if (c.usePower) return lanes::power<ScalesInput>(c.power, x, fix);
    __m256 inside;
    const __m256 v = lanes::lookup(c.table, x, inside);
    fix |= ~_mm256_movemask_ps(inside) & 0xFF;
    return v;
}

template <bool ScalesInput>
TW_YCBCR_AVX2_INLINE lanes::Rgb8 signal8(const Curve8& c, const lanes::Matrix8* gamut, lanes::Rgb8 v, int& fix) {
    if (gamut) v = lanes::apply(*gamut, v);
    // Graded pixels almost always lie in the curve's lower octaves, where no
    // lane can fail the check, and nearly all of them at or above +0, which
    // need no sign: the same floats for less work.
    if (c.usePower && lanes::allUnsignedAtMost(c.highestInLowOctaves, v.r, v.g, v.b))
        return {lanes::powerOfUnsignedInLowOctaves<ScalesInput>(c.power, v.r),
                lanes::powerOfUnsignedInLowOctaves<ScalesInput>(c.power, v.g),
                lanes::powerOfUnsignedInLowOctaves<ScalesInput>(c.power, v.b)};
    if (c.usePower && lanes::allBelow(c.lowOctavesLimit, v.r, v.g, v.b))
        return {lanes::powerInLowOctaves<ScalesInput>(c.power, v.r), lanes::powerInLowOctaves<ScalesInput>(c.power, v.g),
                lanes::powerInLowOctaves<ScalesInput>(c.power, v.b)};
    return {curve<ScalesInput>(c, v.r, fix), curve<ScalesInput>(c, v.g, fix), curve<ScalesInput>(c, v.b, fix)};
}

// Lanes the curve could not answer get the portable signal of their pixel
// (every `step`-th pixel from `first`).
TW_YCBCR_AVX2 void patch(lanes::Rgb8& s, int fix, const float* first, int step, const YCbCrEncoder& encoder) {
    alignas(32) float r[8], g[8], b[8];
    _mm256_store_ps(r, s.r);
    _mm256_store_ps(g, s.g);
    _mm256_store_ps(b, s.b);
    for (; fix != 0; fix &= fix - 1) {
        const int k = __builtin_ctz(static_cast<unsigned>(fix));
        const float* p = first + 4 * step * k;
        const Float3 exact = encoder.signal({p[0], p[1], p[2]});
        r[k] = exact[0], g[k] = exact[1], b[k] = exact[2];
    }
    s = {_mm256_load_ps(r), _mm256_load_ps(g), _mm256_load_ps(b)};
}

// The signals of sixteen pixels (even ones, then odd ones, each as R', G',
// B') in every case the curve has: kept out of the row loop, so the common
// case's loop stays short and holds no state for the others.
template <bool ScalesInput>
TW_YCBCR_AVX2 __attribute__((noinline)) void signalsOfGroup(const Curve8& c, const lanes::Matrix8* gamut, const float* p,
                                                           const YCbCrEncoder& encoder, float (*s)[8]) {
    lanes::Rgb8 even, odd;
    lanes::loadPairs(p, even, odd);
    int fixEven = 0, fixOdd = 0;
    lanes::Rgb8 se = signal8<ScalesInput>(c, gamut, even, fixEven);
    lanes::Rgb8 so = signal8<ScalesInput>(c, gamut, odd, fixOdd);
    if (fixEven) patch(se, fixEven, p, 2, encoder);
    if (fixOdd) patch(so, fixOdd, p + 4, 2, encoder);
    _mm256_store_ps(s[0], se.r), _mm256_store_ps(s[1], se.g), _mm256_store_ps(s[2], se.b);
    _mm256_store_ps(s[3], so.r), _mm256_store_ps(s[4], so.g), _mm256_store_ps(s[5], so.b);
}

// Groups of sixteen pixels per run of columns: 256 pixels, whose signals
// take 3 KB a row (4:2:0 keeps two rows).
constexpr int kChunkGroups = 16;

template <bool ScalesInput>
TW_YCBCR_AVX2 int encodeRowsAvx2Of(const FastRows& f, const YCbCrEncoder& encoder, const FloatRows& pixels,
                                   const MutableYCbCrPlanes& out, int firstRow, int endRow) {
    const int groups = out.layout.chromaWidth() / 8;
    const color::SegmentTable* t = f.table;
    const Curve8 c{f.power ? lanes::loadPower(*f.power) : lanes::Power8{},
                   t ? lanes::loadTable(t->segments(), t->low(), t->high(), t->inverseStep(), t->lastSegment())
                     : lanes::Table8{},
                   f.power != nullptr, _mm256_set1_ps(f.lowOctavesLimit),
                   // With no limit, only +0 would pass, which the other rows answer alike.
                   _mm256_set1_epi32(f.lowOctavesLimit > 0.0f
                                         ? static_cast<int>(std::bit_cast<std::uint32_t>(f.lowOctavesLimit) - 1)
                                         : 0)};
    lanes::Matrix8 matrix;
    if (f.gamut) matrix = lanes::loadMatrix(f.gamut);
    const lanes::Matrix8* gamut = f.gamut ? &matrix : nullptr;
    const __m256 kr = _mm256_set1_ps(f.kr), kg = _mm256_set1_ps(f.kg), kb = _mm256_set1_ps(f.kb);
    const __m256 cbFactor = _mm256_set1_ps(f.cbFactor), crFactor = _mm256_set1_ps(f.crFactor);
    const __m256 share = _mm256_set1_ps(f.blockShare);
    const __m256 lumaOffset = _mm256_set1_ps(f.scale.lumaOffset), lumaScale = _mm256_set1_ps(f.scale.lumaScale);
    const __m256 chromaOffset = _mm256_set1_ps(f.scale.chromaOffset), chromaScale = _mm256_set1_ps(f.scale.chromaScale);
    const __m256 maxCode = _mm256_set1_ps(static_cast<float>(f.scale.maxCode));
    const std::size_t sampleBytes = f.bytes ? 1 : 2;
    // Two short loops per run of columns instead of one that does it all: the
    // curve's constants and the coding's constants together are more than the
    // sixteen registers hold, so the single loop spilled and reloaded both on
    // every group. The signals wait in a small scratch that stays in L1.
    alignas(32) float signals[2][kChunkGroups][6][8];
    // Graded pixels: no gamut change, a power curve, and nearly every group in
    // its lower octaves at +0 or above, which the loop takes inline.
    const bool plain = !gamut && c.usePower;
    for (int cy = firstRow; cy < endRow; ++cy) {
        std::uint8_t* cbRow = out.data[1] + out.strides[1] * static_cast<std::size_t>(cy);
        std::uint8_t* crRow = f.semiPlanar ? cbRow : out.data[2] + out.strides[2] * static_cast<std::size_t>(cy);
        for (int firstGroup = 0; firstGroup < groups; firstGroup += kChunkGroups) {
            const int chunk = std::min(kChunkGroups, groups - firstGroup);
            // The curve, once per value: the signals of each block row's even and odd pixels.
            for (int dy = 0; dy < f.blockH; ++dy) {
                const int y = cy * f.blockH + dy;
                for (int k = 0; k < chunk; ++k) {
                    const float* p = pixels.pixel(16 * (firstGroup + k), y);
                    float(*s)[8] = signals[dy][k];
                    if (plain) {
                        lanes::Rgb8 even, odd;
                        lanes::loadPairs(p, even, odd);
                        if (lanes::allUnsignedAtMost(c.highestInLowOctaves, even.r, even.g, even.b) &&
                            lanes::allUnsignedAtMost(c.highestInLowOctaves, odd.r, odd.g, odd.b)) {
                            _mm256_store_ps(s[0], lanes::powerOfUnsignedInLowOctaves<ScalesInput>(c.power, even.r));
                            _mm256_store_ps(s[1], lanes::powerOfUnsignedInLowOctaves<ScalesInput>(c.power, even.g));
                            _mm256_store_ps(s[2], lanes::powerOfUnsignedInLowOctaves<ScalesInput>(c.power, even.b));
                            _mm256_store_ps(s[3], lanes::powerOfUnsignedInLowOctaves<ScalesInput>(c.power, odd.r));
                            _mm256_store_ps(s[4], lanes::powerOfUnsignedInLowOctaves<ScalesInput>(c.power, odd.g));
                            _mm256_store_ps(s[5], lanes::powerOfUnsignedInLowOctaves<ScalesInput>(c.power, odd.b));
                            continue;
                        }
                    }
                    signalsOfGroup<ScalesInput>(c, gamut, p, encoder, s);
                }
            }
            // Then the matrix, the block sums and the codes.
            for (int k = 0; k < chunk; ++k) {
                const int group = firstGroup + k;
                const int x = 16 * group;
                __m256 cbSum = _mm256_setzero_ps(), crSum = _mm256_setzero_ps();
                for (int dy = 0; dy < f.blockH; ++dy) {
                    const int y = cy * f.blockH + dy;
                    const float(*s)[8] = signals[dy][k];
                    const lanes::Rgb8 se{_mm256_load_ps(s[0]), _mm256_load_ps(s[1]), _mm256_load_ps(s[2])};
                    const lanes::Rgb8 so{_mm256_load_ps(s[3]), _mm256_load_ps(s[4]), _mm256_load_ps(s[5])};
                    // The portable order: (kr·R' + kg·G') + kb·B', then each pixel's
                    // chroma added to the block's sum in pixel order.
                    const __m256 lumaEven = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(kr, se.r), _mm256_mul_ps(kg, se.g)),
                                                          _mm256_mul_ps(kb, se.b));
                    const __m256 lumaOdd = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(kr, so.r), _mm256_mul_ps(kg, so.g)),
                                                         _mm256_mul_ps(kb, so.b));
                    cbSum = _mm256_add_ps(cbSum, _mm256_mul_ps(_mm256_sub_ps(se.b, lumaEven), cbFactor));
                    crSum = _mm256_add_ps(crSum, _mm256_mul_ps(_mm256_sub_ps(se.r, lumaEven), crFactor));
                    cbSum = _mm256_add_ps(cbSum, _mm256_mul_ps(_mm256_sub_ps(so.b, lumaOdd), cbFactor));
                    crSum = _mm256_add_ps(crSum, _mm256_mul_ps(_mm256_sub_ps(so.r, lumaOdd), crFactor));
                    const __m256i luma =
                        lanes::interleaveWords(lanes::quantise(lumaEven, lumaOffset, lumaScale, maxCode),
                                               lanes::quantise(lumaOdd, lumaOffset, lumaScale, maxCode));
                    std::uint8_t* lumaRow = out.data[0] + out.strides[0] * static_cast<std::size_t>(y);
                    lanes::storeWords16(lumaRow + sampleBytes * static_cast<std::size_t>(x), luma, f.bytes, f.shift);
                }
                const __m256i cb =
                    lanes::quantise(_mm256_mul_ps(cbSum, share), chromaOffset, chromaScale, maxCode);
                const __m256i cr =
                    lanes::quantise(_mm256_mul_ps(crSum, share), chromaOffset, chromaScale, maxCode);
                const std::size_t cx = 8 * static_cast<std::size_t>(group);
                if (f.semiPlanar) {
                    lanes::storeWords16(cbRow + sampleBytes * 2 * cx, lanes::interleaveWords(cb, cr), f.bytes, f.shift);
                } else {
                    lanes::storeWords8(cbRow + sampleBytes * cx, lanes::words(cb), f.bytes, f.shift);
                    lanes::storeWords8(crRow + sampleBytes * cx, lanes::words(cr), f.bytes, f.shift);
                }
            }
        }
    }
    return 8 * groups;
}

// The encoding curves take |x| itself into their power branch; the table
// curves (PQ) take the rows with the input scaling, which they never read.
TW_YCBCR_AVX2 int encodeRowsAvx2(const FastRows& f, const YCbCrEncoder& encoder, const FloatRows& pixels,
                                 const MutableYCbCrPlanes& out, int firstRow, int endRow) {
    if (f.power && !f.power->scalesInput())
        return encodeRowsAvx2Of<false>(f, encoder, pixels, out, firstRow, endRow);
    return encodeRowsAvx2Of<true>(f, encoder, pixels, out, firstRow, endRow);
}

namespace wide = ycbcr::avx512;

TW_YCBCR_AVX512_INLINE wide::Rgb16 signal16(const wide::Power16& curve, const wide::Matrix16* gamut, wide::Rgb16 v,
                                            int& fix) {
    if (gamut) v = wide::apply(*gamut, v);
    return {wide::power(curve, v.r, fix), wide::power(curve, v.g, fix), wide::power(curve, v.b, fix)};
}

TW_YCBCR_AVX512 void patch(wide::Rgb16& s, int fix, const float* first, int step, const YCbCrEncoder& encoder) {
    alignas(64) float r[16], g[16], b[16];
    _mm512_store_ps(r, s.r);
    _mm512_store_ps(g, s.g);
    _mm512_store_ps(b, s.b);
    for (; fix != 0; fix &= fix - 1) {
        const int k = __builtin_ctz(static_cast<unsigned>(fix));
        const float* p = first + 4 * step * k;
        const Float3 exact = encoder.signal({p[0], p[1], p[2]});
        r[k] = exact[0], g[k] = exact[1], b[k] = exact[2];
    }
    s = {_mm512_load_ps(r), _mm512_load_ps(g), _mm512_load_ps(b)};
}

// encodeRowsAvx2 sixteen chroma columns at a time, for the power curves.
TW_YCBCR_AVX512 int encodeRowsAvx512(const FastRows& f, const YCbCrEncoder& encoder, const FloatRows& pixels,
                                     const MutableYCbCrPlanes& out, int firstRow, int endRow) {
    const int groups = out.layout.chromaWidth() / 16;
    const wide::Power16 curve = wide::loadPower(*f.power);
    wide::Matrix16 matrix;
    if (f.gamut) matrix = wide::loadMatrix(f.gamut);
    const wide::Matrix16* gamut = f.gamut ? &matrix : nullptr;
    const __m512 kr = wide::splat(f.kr), kg = wide::splat(f.kg), kb = wide::splat(f.kb);
    const __m512 cbFactor = wide::splat(f.cbFactor), crFactor = wide::splat(f.crFactor);
    const __m512 share = wide::splat(f.blockShare);
    const __m512 lumaOffset = wide::splat(f.scale.lumaOffset), lumaScale = wide::splat(f.scale.lumaScale);
    const __m512 chromaOffset = wide::splat(f.scale.chromaOffset), chromaScale = wide::splat(f.scale.chromaScale);
    const __m512 maxCode = wide::splat(static_cast<float>(f.scale.maxCode));
    const __m512i maxCodeInt = _mm512_set1_epi32(f.scale.maxCode);
    const std::size_t sampleBytes = f.bytes ? 1 : 2;
    for (int cy = firstRow; cy < endRow; ++cy) {
        std::uint8_t* cbRow = out.data[1] + out.strides[1] * static_cast<std::size_t>(cy);
        std::uint8_t* crRow = f.semiPlanar ? cbRow : out.data[2] + out.strides[2] * static_cast<std::size_t>(cy);
        for (int group = 0; group < groups; ++group) {
            const int x = 32 * group;
            __m512 cbSum = _mm512_setzero_ps(), crSum = _mm512_setzero_ps();
            for (int dy = 0; dy < f.blockH; ++dy) {
                const int y = cy * f.blockH + dy;
                const float* p = pixels.pixel(x, y);
                wide::Rgb16 even, odd;
                wide::loadPairs(p, even, odd);
                int fixEven = 0, fixOdd = 0;
                wide::Rgb16 se = signal16(curve, gamut, even, fixEven);
                wide::Rgb16 so = signal16(curve, gamut, odd, fixOdd);
                if (fixEven) patch(se, fixEven, p, 2, encoder);
                if (fixOdd) patch(so, fixOdd, p + 4, 2, encoder);
                const __m512 lumaEven = wide::add(wide::add(wide::mul(kr, se.r), wide::mul(kg, se.g)), wide::mul(kb, se.b));
                const __m512 lumaOdd = wide::add(wide::add(wide::mul(kr, so.r), wide::mul(kg, so.g)), wide::mul(kb, so.b));
                cbSum = wide::add(cbSum, wide::mul(wide::sub(se.b, lumaEven), cbFactor));
                crSum = wide::add(crSum, wide::mul(wide::sub(se.r, lumaEven), crFactor));
                cbSum = wide::add(cbSum, wide::mul(wide::sub(so.b, lumaOdd), cbFactor));
                crSum = wide::add(crSum, wide::mul(wide::sub(so.r, lumaOdd), crFactor));
                const __m512i luma =
                    wide::interleaveWords(wide::quantise(lumaEven, lumaOffset, lumaScale, maxCode, maxCodeInt),
                                          wide::quantise(lumaOdd, lumaOffset, lumaScale, maxCode, maxCodeInt));
                std::uint8_t* lumaRow = out.data[0] + out.strides[0] * static_cast<std::size_t>(y);
                wide::storeWords32(lumaRow + sampleBytes * static_cast<std::size_t>(x), luma, f.bytes, f.shift);
            }
            const __m512i cb = wide::quantise(wide::mul(cbSum, share), chromaOffset, chromaScale, maxCode, maxCodeInt);
            const __m512i cr = wide::quantise(wide::mul(crSum, share), chromaOffset, chromaScale, maxCode, maxCodeInt);
            const std::size_t cx = 16 * static_cast<std::size_t>(group);
            if (f.semiPlanar) {
                wide::storeWords32(cbRow + sampleBytes * 2 * cx, wide::interleaveWords(cb, cr), f.bytes, f.shift);
            } else {
                wide::storeWords16(cbRow + sampleBytes * cx, wide::words(cb), f.bytes, f.shift);
                wide::storeWords16(crRow + sampleBytes * cx, wide::words(cr), f.bytes, f.shift);
            }
        }
    }
    return 16 * groups;
}

#endif

} // namespace

YCbCrEncoder::YCbCrEncoder(VideoColorEncoding encoding, int bitDepth)
    : encoding_(encoding), bitDepth_(bitDepth == 10 ? 10 : 8), power_(ycbcr::encodingPowerTransfer(encoding.transfer)),
      transfer_(transferTable(encoding.transfer)),
      gamut_(ycbcr::fromRec709(encoding.primaries)) {
    if (power_) lowOctavesLimit_ = power_->lowOctavesLimit();
    hlgWeights_ = color::luminanceWeights(ycbcr::chromaticities(encoding.primaries));
    const ycbcr::LumaCoefficients k = ycbcr::coefficients(encoding.matrix);
    kr_ = k.kr;
    kb_ = k.kb;
    kg_ = 1.0f - k.kr - k.kb;
    // Cb = (B' - Y') / (2 (1 - Kb)), Cr likewise: by the reciprocal, which the AVX2 rows multiply by too.
    cbFactor_ = 1.0f / (2.0f * (1.0f - k.kb));
    crFactor_ = 1.0f / (2.0f * (1.0f - k.kr));
}

Float3 YCbCrEncoder::signal(const Float3& linear) const {
    const Float3 rgb = gamut_ ? gamut_->apply(linear) : linear;
    if (encoding_.transfer == VideoTransfer::hlg) return color::hlgEncode(rgb, hlgWeights_);
    const VideoTransfer t = encoding_.transfer;
    if (power_) {
        const auto curve = [&](float v) {
            bool answered = true;
            const float s = (*power_)(v, answered);
            return answered ? s : ycbcr::encodeTransfer(t, v);
        };
        return {curve(rgb[0]), curve(rgb[1]), curve(rgb[2])};
    }
    if (!transfer_)
        return {ycbcr::encodeTransfer(t, rgb[0]), ycbcr::encodeTransfer(t, rgb[1]), ycbcr::encodeTransfer(t, rgb[2])};
    const auto curve = [&](float v) { return v >= kTableLow ? (*transfer_)(v) : ycbcr::encodeTransfer(t, v); };
    return {curve(rgb[0]), curve(rgb[1]), curve(rgb[2])};
}

template <typename Sample>
void YCbCrEncoder::encodeChromaRows(const FloatRows& pixels, const MutableYCbCrPlanes& out, int firstRow,
                                    int endRow, int firstColumn) const {
    const YCbCrLayout& layout = out.layout;
    const ycbcr::CodeScale scale = ycbcr::codeScale(encoding_.range, bitDepth_);
    const int shift = layout.highBitAligned ? 16 - bitDepth_ : 0;
    const int blockW = layout.sampling == ChromaSampling::yuv444 ? 1 : 2;
    const int blockH = layout.sampling == ChromaSampling::yuv420 ? 2 : 1;
    const bool semiPlanar = layout.arrangement == PlaneArrangement::semiPlanar;
    // 1, 1/2 or 1/4: the mean by an exact product.
    const float blockShare = 1.0f / static_cast<float>(blockW * blockH);
    for (int cy = firstRow; cy < endRow; ++cy) {
        std::uint8_t* cbRow = out.data[1] + out.strides[1] * static_cast<std::size_t>(cy);
        std::uint8_t* crRow = semiPlanar ? cbRow : out.data[2] + out.strides[2] * static_cast<std::size_t>(cy);
        for (int cx = firstColumn; cx < layout.chromaWidth(); ++cx) {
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
                    cbSum += (s[2] - luma) * cbFactor_;
                    crSum += (s[0] - luma) * crFactor_;
                    writeSample<Sample>(lumaRow, x, quantise(luma, scale.lumaOffset, scale.lumaScale, scale.maxCode),
                                        shift);
                }
            }
            const int cb = quantise(cbSum * blockShare, scale.chromaOffset, scale.chromaScale, scale.maxCode);
            const int cr = quantise(crSum * blockShare, scale.chromaOffset, scale.chromaScale, scale.maxCode);
            writeSample<Sample>(cbRow, semiPlanar ? 2 * cx : cx, cb, shift);
            writeSample<Sample>(crRow, semiPlanar ? 2 * cx + 1 : cx, cr, shift);
        }
    }
}

int YCbCrEncoder::encodeChromaRowsFast(const FloatRows& pixels, const MutableYCbCrPlanes& out, int firstRow,
                                       int endRow, CodePath path) const {
#if defined(__x86_64__)
    const YCbCrLayout& layout = out.layout;
    // HLG codes through the OOTF and linear has no table: they keep the portable rows.
    if ((!transfer_ && !power_) || layout.sampling == ChromaSampling::yuv444 || !cpuHasAvx2Fma()) return 0;
    if (power_ && !power_->fused) return 0; // the rows fuse as the curve does, or not at all
    const int blockH = layout.sampling == ChromaSampling::yuv420 ? 2 : 1;
    const FastRows rows{power_ ? &*power_ : nullptr,
                        lowOctavesLimit_,
                        transfer_ ? &*transfer_ : nullptr,
                        gamut_ ? gamut_->m.data() : nullptr,
                        kr_,
                        kg_,
                        kb_,
                        cbFactor_,
                        crFactor_,
                        1.0f / static_cast<float>(2 * blockH),
                        ycbcr::codeScale(encoding_.range, bitDepth_),
                        layout.highBitAligned ? 16 - bitDepth_ : 0,
                        blockH,
                        bitDepth_ <= 8,
                        layout.arrangement == PlaneArrangement::semiPlanar};
    // The table-read curves (PQ) keep to AVX2, whose gathers the wider rows would not speed up.
    if (power_ && path == CodePath::fastest && layout.chromaWidth() >= 16 && cpuHasAvx512())
        return encodeRowsAvx512(rows, *this, pixels, out, firstRow, endRow);
    return encodeRowsAvx2(rows, *this, pixels, out, firstRow, endRow);
#else
    (void)pixels, (void)out, (void)firstRow, (void)endRow, (void)path;
    return 0;
#endif
}

std::expected<void, YCbCrError> YCbCrEncoder::check(const MutableYCbCrPlanes& out) const {
    if (out.layout.bitDepth != bitDepth_) return std::unexpected(YCbCrError::unsupportedBitDepth);
    const std::array<const std::uint8_t*, 3> data{out.data[0], out.data[1], out.data[2]};
    if (const auto error = ycbcr::check(out.layout, data, out.strides)) return std::unexpected(*error);
    return {};
}

void YCbCrEncoder::encodeRows(const FloatRows& pixels, int firstRow, int endRow, const MutableYCbCrPlanes& out,
                              CodePath path) const {
    const int blockH = out.layout.sampling == ChromaSampling::yuv420 ? 2 : 1;
    const int first = firstRow / blockH;
    const int end = endRow / blockH;
    const int done = path == CodePath::portable ? 0 : encodeChromaRowsFast(pixels, out, first, end, path);
    if (bitDepth_ > 8)
        encodeChromaRows<std::uint16_t>(pixels, out, first, end, done);
    else
        encodeChromaRows<std::uint8_t>(pixels, out, first, end, done);
}

std::expected<void, YCbCrError> YCbCrEncoder::encode(const PixelBuffer& pixels, const MutableYCbCrPlanes& out,
                                                     int maxThreads, CodePath path) const {
    if (auto checked = check(out); !checked) return checked;
    const YCbCrLayout& layout = out.layout;
    if (pixels.width != layout.width || pixels.height != layout.height) return std::unexpected(YCbCrError::sizeMismatch);
    const int blockH = layout.sampling == ChromaSampling::yuv420 ? 2 : 1;
    forEachBand({layout.chromaWidth(), layout.chromaHeight()}, maxThreads, [&](int first, int end) {
        encodeRows(rowsOf(pixels), first * blockH, end * blockH, out, path);
    });
    return {};
}

} // namespace tw
