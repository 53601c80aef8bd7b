// The colour cube kernel for CPUs with AVX2 and FMA, chosen at run time. Only
// the functions marked TW_AVX2 use those instructions; everything they call is
// intrinsics or other TW_AVX2 functions, so no AVX2 code leaks into inline
// functions shared with the portable build.
#include "Platform/Image/ColorCubeKernel.h"

#include "Platform/Image/Avx2Channels.h"
#include "Platform/Image/ChannelBlocks.h"
#include "Platform/Image/ColorSpaceMath.h"
#include "Platform/Image/CpuFeatures.h"
#include "Platform/Image/PowerCurveApprox.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#define TW_AVX2 __attribute__((target("avx2,fma")))
// For the per-channel steps of the group loop, which GCC would otherwise call.
#define TW_AVX2_INLINE __attribute__((target("avx2,fma"), always_inline)) inline
// The sixteen-lane form, run only where cpuHasAvx512(); it may inline the
// AVX2 functions above (a subset of its instructions), never the reverse.
#define TW_AVX512 __attribute__((target("avx2,fma,avx512f,avx512dq,avx512bw,avx512vl")))
#define TW_AVX512_INLINE __attribute__((target("avx2,fma,avx512f,avx512dq,avx512bw,avx512vl"), always_inline)) inline
#define TW_AVX512_LAMBDA __attribute__((target("avx2,fma,avx512f,avx512dq,avx512bw,avx512vl"), always_inline))
#if defined(TW_CUBE_EMULATE_AVX512)
// One test program only: the sixteen-lane rows on an exact emulation over AVX2.
#include "Avx512Emulation.h"
#undef TW_AVX512
#undef TW_AVX512_INLINE
#undef TW_AVX512_LAMBDA
#define TW_AVX512 __attribute__((target("avx2,fma")))
#define TW_AVX512_INLINE TW_AVX512_EMULATION_INLINE
#define TW_AVX512_LAMBDA __attribute__((target("avx2,fma"), always_inline))
#endif

namespace tw {

namespace {

// The power branch of one direction of a transfer curve as the cube evaluates
// it, f(x) = postScale (preScale x + preOffset)^gamma + postOffset, in the
// gather-free form of PowerCurveApprox (y = 2^k m: an octave table in one
// register pair and a polynomial in m) cut to what the lookup needs: degree 5
// in m itself, within 2e-6 of the curve (relative), with postScale folded into
// the octave table, so one multiply-add gives the result. The degree-9 form
// (1e-7) is closer than anything the lookup keeps: its result is rounded to
// half floats (steps of 5e-4 relative) before any later node reads it, and
// degree 5 takes about a third fewer operations per curve.
//
// The octave tables are rotated so that a value's biased exponent, unmasked,
// is its index: a permute reads only the index's low three bits, and bit 3
// picks the half of the sixteen. The first eight octaves have a table of their
// own. Each table ends where its last octave does.
struct PowerBranch {
    static constexpr int kDegree = 5;
    float preScale, preOffset, postOffset;
    int minExponent; // the octave table covers y in [2^minExponent, 2^(minExponent + 16))
    std::array<float, 8> eightOctaves;
    std::array<float, 16> sixteenOctaves;
    float tableStart, eightEnd, sixteenEnd;
    std::array<float, kDegree + 1> polynomial; // highest degree first

    PowerBranch(double gamma, double preScaleIn, double preOffsetIn, double postScale, double postOffsetIn,
                int minExponentIn)
        : preScale(static_cast<float>(preScaleIn)), preOffset(static_cast<float>(preOffsetIn)),
          postOffset(static_cast<float>(postOffsetIn)), minExponent(minExponentIn),
          tableStart(std::ldexp(1.0f, minExponentIn)), eightEnd(std::ldexp(1.0f, minExponentIn + 8)),
          sixteenEnd(std::ldexp(1.0f, minExponentIn + 16)) {
        const int biased = 127 + minExponent;
        for (int j = 0; j < 16; ++j) {
            const auto octave = static_cast<float>(std::exp2(gamma * (minExponent + j)) * postScale);
            if (j < 8) eightOctaves[static_cast<std::size_t>((biased + j) % 8)] = octave;
            sixteenOctaves[static_cast<std::size_t>((biased + j) % 16)] = octave;
        }
        const std::vector<float> coefficients = color::mantissaPowerPolynomial(gamma, kDegree);
        std::copy(coefficients.begin(), coefficients.end(), polynomial.begin());
    }
};

// BT.709: V = 1.099 L^0.45 - 0.099; L = ((V + 0.099) / 1.099)^(1/0.45).
// sRGB:   V = 1.055 L^(1/2.4) - 0.055; L = ((V + 0.055) / 1.055)^2.4.
const PowerBranch& powerBranch(ColorSpace space, bool encode) {
    static const PowerBranch bt709Encode(0.45, 1.0, 0.0, 1.099, -0.099, -6);
    static const PowerBranch bt709Decode(1.0 / 0.45, 1.0 / 1.099, 0.099 / 1.099, 1.0, 0.0, -3);
    static const PowerBranch srgbEncode(1.0 / 2.4, 1.0, 0.0, 1.055, -0.055, -9);
    static const PowerBranch srgbDecode(2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0, 0.0, -4);
    if (space == ColorSpace::sRGB) return encode ? srgbEncode : srgbDecode;
    return encode ? bt709Encode : bt709Decode;
}

// One direction of a transfer curve: below `split` the line slope * |x|, above
// it the power branch; odd extension by the sign bit; the result times
// `resultScale` (the encoding side answers in lattice steps, V times the cube's
// N - 1, which is what the lookup locates). Lanes the octave table cannot answer
// (NaN and infinities among them) take the exact curve, times the same scale.
struct Curve {
    float split;
    float slope;
    const PowerBranch& power;
    const color::FastTransfer& transfer;
    bool encode;
    float resultScale;

    float exact(float v) const { return (encode ? transfer.encode(v) : transfer.decode(v)) * resultScale; }
};

// The constants of a Curve in registers, for eight lanes at a time.
struct Curve8 {
    __m256 split, slope, preScale, preOffset, postOffset, eightOctaves, lowOctaves, highOctaves, eightEnd, sixteenEnd;
    __m256 polynomial[PowerBranch::kDegree + 1];
};

TW_AVX2 inline Curve8 loadCurve(const Curve& curve) {
    const PowerBranch& p = curve.power;
    const __m256 resultScale = _mm256_set1_ps(curve.resultScale);
    Curve8 r;
    r.split = _mm256_set1_ps(curve.split);
    r.slope = _mm256_set1_ps(curve.slope * curve.resultScale);
    r.preScale = _mm256_set1_ps(p.preScale);
    r.preOffset = _mm256_set1_ps(p.preOffset);
    r.postOffset = _mm256_set1_ps(p.postOffset * curve.resultScale);
    r.eightOctaves = _mm256_mul_ps(_mm256_loadu_ps(p.eightOctaves.data()), resultScale);
    r.lowOctaves = _mm256_mul_ps(_mm256_loadu_ps(p.sixteenOctaves.data()), resultScale);
    r.highOctaves = _mm256_mul_ps(_mm256_loadu_ps(p.sixteenOctaves.data() + 8), resultScale);
    r.eightEnd = _mm256_set1_ps(p.eightEnd);
    r.sixteenEnd = _mm256_set1_ps(p.sixteenEnd);
    for (std::size_t k = 0; k < p.polynomial.size(); ++k) r.polynomial[k] = _mm256_set1_ps(p.polynomial[k]);
    return r;
}

// The curve over eight values; lanes it cannot answer are set in `fix` (all
// ones). `PreScaled`: the power branch's input is preScale x + preOffset
// (decoding); without it, x itself (encoding, where they are 1 and 0).
// `Octaves`: 16, or 8 for the table's first half alone (one permute, no blend);
// both give the same floats where both answer. A lane the line does not take
// lies at or above the split, which is above the table's first octave
// (tableStartsBelowSplit), so the table answers it exactly when it lies below
// the table's end; NaN fails that comparison too.
template <bool PreScaled, int Octaves = 16>
TW_AVX2_INLINE __m256 curveLanes(const Curve8& r, __m256 x, __m256& fix) {
    const __m256 signMask = _mm256_set1_ps(-0.0f);
    const __m256 a = _mm256_andnot_ps(signMask, x);
    const __m256 yf = PreScaled ? _mm256_fmadd_ps(a, r.preScale, r.preOffset) : a;
    const __m256i y = _mm256_castps_si256(yf);
    const __m256i exponent = _mm256_srli_epi32(y, 23);
    const __m256 m = _mm256_castsi256_ps(
        _mm256_or_si256(_mm256_and_si256(y, _mm256_set1_epi32(0x007FFFFF)), _mm256_set1_epi32(0x3F800000)));
    // Even and odd powers in two chains of m², which overlap.
    constexpr int degree = PowerBranch::kDegree;
    const __m256 m2 = _mm256_mul_ps(m, m);
    __m256 high = r.polynomial[0], low = r.polynomial[1];
#pragma GCC unroll 4
    for (int k = 2; k <= degree; k += 2) {
        high = _mm256_fmadd_ps(high, m2, r.polynomial[k]);
        if (k + 1 <= degree) low = _mm256_fmadd_ps(low, m2, r.polynomial[k + 1]);
    }
    const __m256 p = degree % 2 == 0 ? _mm256_fmadd_ps(low, m, high) : _mm256_fmadd_ps(high, m, low);
    __m256 scale;
    if constexpr (Octaves == 8) {
        scale = _mm256_permutevar8x32_ps(r.eightOctaves, exponent);
    } else {
        scale = _mm256_blendv_ps(_mm256_permutevar8x32_ps(r.lowOctaves, exponent),
                                 _mm256_permutevar8x32_ps(r.highOctaves, exponent),
                                 _mm256_castsi256_ps(_mm256_slli_epi32(exponent, 28)));
    }
    const __m256 powered = _mm256_fmadd_ps(scale, p, r.postOffset);
    const __m256 below = _mm256_cmp_ps(a, r.split, _CMP_LT_OQ);
    fix = _mm256_or_ps(fix, _mm256_cmp_ps(yf, Octaves == 8 ? r.eightEnd : r.sixteenEnd, _CMP_NLT_UQ));
    return _mm256_or_ps(_mm256_blendv_ps(powered, _mm256_mul_ps(a, r.slope), below), _mm256_and_ps(x, signMask));
}

// `result` with each lane set in `fix` (bit k for lane k) replaced by the
// exact curve of that lane's input `x`: for the few values the table cannot
// answer.
TW_AVX2_INLINE __m256 exactWhere(const Curve& curve, __m256 x, __m256 result, int fix) {
    alignas(32) float values[8], results[8];
    _mm256_store_ps(values, x);
    _mm256_store_ps(results, result);
    for (; fix != 0; fix &= fix - 1) {
        const int k = __builtin_ctz(static_cast<unsigned>(fix));
        results[k] = curve.exact(values[k]);
    }
    return _mm256_load_ps(results);
}

// The curve over `count` floats (RGBA), `in` and `out` the same or apart.
// With keepAlpha every fourth value is copied unchanged.
template <bool PreScaled>
TW_AVX2 void applyCurve(const Curve& curve, const float* in, float* out, int count, bool keepAlpha) {
    const Curve8 r = loadCurve(curve);
    const int alphaLanes = keepAlpha ? 0x88 : 0;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256 x = _mm256_loadu_ps(in + i);
        __m256 fixLanes = _mm256_setzero_ps();
        __m256 result = curveLanes<PreScaled>(r, x, fixLanes);
        if (keepAlpha) result = _mm256_blend_ps(result, x, 0x88);
        int fix = _mm256_movemask_ps(fixLanes) & ~alphaLanes;
        // From the values read, not from `in`: the decoding side runs in
        // place, and `in` already holds this vector's results there.
        if (fix != 0) result = exactWhere(curve, x, result, fix);
        _mm256_storeu_ps(out + i, result);
    }
    for (; i < count; ++i) out[i] = (keepAlpha && (i & 3) == 3) ? in[i] : curve.exact(in[i]);
}

// Position along one axis: cell offset and fraction, from the encoded value in
// lattice steps (the encoding curve answers in those); see the portable kernel
// for the extrapolation rule.
struct CubeAxis {
    int cell;
    float fraction;
};

inline CubeAxis locate(float position, float scale, float lastCell, bool extrapolate) {
    if (!extrapolate) position = position > 0.0f ? (position < scale ? position : scale) : 0.0f;
    const float clamped = position > 0.0f ? (position < lastCell ? position : lastCell) : 0.0f;
    const int cell = static_cast<int>(clamped);
    return {cell, position - static_cast<float>(cell)};
}

// The cube's lattice, and its table as the four rows a cell's red pairs lie
// in (the cell's first entry, one step along green, along blue, along both),
// so that a pixel's cell, as a byte offset, addresses each pair with one load.
// Offsets fit an int: the largest table (129³ entries of 16 bytes) is 34 MB.
struct Lattice {
    const char* base;
    const char* green;
    const char* blue;
    const char* greenBlue;
    int greenBytes, blueBytes;
    float scale, lastCell;
    bool extrapolate;

    explicit Lattice(const ColorCubePayload& cube)
        : base(reinterpret_cast<const char*>(cube.table->data())), greenBytes(cube.dimension * 16),
          blueBytes(greenBytes * cube.dimension), scale(static_cast<float>(cube.dimension - 1)),
          lastCell(static_cast<float>(cube.dimension - 2)), extrapolate(cube.extrapolate) {
        green = base + greenBytes;
        blue = base + blueBytes;
        greenBlue = blue + greenBytes;
    }
};

TW_AVX2_INLINE __m256 loadAt(const char* row, int offset) {
    return _mm256_loadu_ps(reinterpret_cast<const float*>(row + offset));
}

// One pixel's lookup along green and blue from its cell's byte offset: two
// neighbours along red are adjacent in the table, so each 256-bit load holds a
// red pair and both are interpolated at once; the result holds the pair's two
// RGBA values, left then right.
TW_AVX2_INLINE __m256 redPair(const Lattice& l, int offset, float fg, float fb) {
    const __m256 g = _mm256_set1_ps(fg);
    const __m256 v0 = loadAt(l.base, offset), v1 = loadAt(l.green, offset);
    const __m256 v2 = loadAt(l.blue, offset), v3 = loadAt(l.greenBlue, offset);
    const __m256 near = _mm256_fmadd_ps(_mm256_sub_ps(v1, v0), g, v0);
    const __m256 far = _mm256_fmadd_ps(_mm256_sub_ps(v3, v2), g, v2);
    return _mm256_fmadd_ps(_mm256_sub_ps(far, near), _mm256_set1_ps(fb), near);
}

// Two pixels' lookups, `first` and `second` of a pass's offsets and green
// and blue fractions, their red pairs interpolated along red at `t` (the
// first pixel's red fraction in the low four lanes, the second's above):
// the first pixel's RGBA, then the second's.
TW_AVX2_INLINE __m256 twoLookups(const Lattice& l, const int* offsets, const float* green, const float* blue, int first,
                                 int second, __m256 t) {
    const __m256 a = redPair(l, offsets[first], green[first], blue[first]);
    const __m256 b = redPair(l, offsets[second], green[second], blue[second]);
    const __m256 left = _mm256_permute2f128_ps(a, b, 0x20);
    const __m256 right = _mm256_permute2f128_ps(a, b, 0x31);
    return _mm256_fmadd_ps(_mm256_sub_ps(right, left), t, left);
}

// One pixel's trilinear lookup: the red pair interpolated along red; the
// table's alpha multiplies the input's.
TW_AVX2 inline __m128 interpolate(const Lattice& l, int offset, float fr, float fg, float fb, float alpha) {
    const __m256 both = redPair(l, offset, fg, fb);
    const __m128 left = _mm256_castps256_ps128(both);
    const __m128 right = _mm256_extractf128_ps(both, 1);
    const __m128 value = _mm_fmadd_ps(_mm_sub_ps(right, left), _mm_set1_ps(fr), left);
    return _mm_mul_ps(value, _mm_set_ps(alpha, 1.0f, 1.0f, 1.0f));
}

// Trilinear lookup of pixels whose red, green and blue are positions in lattice
// steps, one at a time (the tail of a span).
TW_AVX2 void trilinear(const Lattice& l, const float* positions, const float* in, float* out, int count) {
    for (int i = 0; i < count; ++i) {
        const float* e = positions + 4 * i;
        const CubeAxis r = locate(e[0], l.scale, l.lastCell, l.extrapolate);
        const CubeAxis g = locate(e[1], l.scale, l.lastCell, l.extrapolate);
        const CubeAxis b = locate(e[2], l.scale, l.lastCell, l.extrapolate);
        const int offset = r.cell * 16 + g.cell * l.greenBytes + b.cell * l.blueBytes;
        _mm_storeu_ps(out + 4 * i, interpolate(l, offset, r.fraction, g.fraction, b.fraction, in[4 * i + 3]));
    }
}

// Channel lanes hold pixels 0 2 4 6 1 3 5 7 (Avx2Channels.h); kLaneOf maps a
// pixel to its lane.
constexpr int kLaneOf[8] = {0, 4, 1, 5, 2, 6, 3, 7};

using avx2::Pixels8;

// The curve over one channel of eight pixels with the whole octave table;
// lanes it cannot answer take the exact curve of the same input value.
template <bool PreScaled>
TW_AVX2_INLINE __m256 curveChannelWide(const Curve& curve, const Curve8& t, __m256 x) {
    __m256 fixLanes = _mm256_setzero_ps();
    __m256 result = curveLanes<PreScaled>(t, x, fixLanes);
    const int fix = _mm256_movemask_ps(fixLanes);
    return fix == 0 ? result : exactWhere(curve, x, result, fix);
}

// The same, called for the rare groups the first eight octaves do not answer.
template <bool PreScaled>
TW_AVX2 __attribute__((noinline)) void curveChannelsRetried(const Curve& curve, const Curve8& t, __m256& r, __m256& g,
                                                            __m256& b) {
    r = curveChannelWide<PreScaled>(curve, t, r);
    g = curveChannelWide<PreScaled>(curve, t, g);
    b = curveChannelWide<PreScaled>(curve, t, b);
}

// The curve over the red, green and blue of eight pixels, in place.
// `EightOctaves`: from the first eight octaves of the table, and the whole
// table only for the groups they do not answer in any of the three (the same
// floats where both answer), for curves whose eight octaves reach 4, four
// times diffuse white: BT.709 both ways and sRGB decoding, not sRGB encoding,
// whose split lies nine octaves below 1.
template <bool PreScaled, bool EightOctaves>
TW_AVX2_INLINE void curveChannels(const Curve& curve, const Curve8& t, __m256& r, __m256& g, __m256& b) {
    if constexpr (!EightOctaves) {
        r = curveChannelWide<PreScaled>(curve, t, r);
        g = curveChannelWide<PreScaled>(curve, t, g);
        b = curveChannelWide<PreScaled>(curve, t, b);
    } else {
        __m256 fix = _mm256_setzero_ps();
        const __m256 cr = curveLanes<PreScaled, 8>(t, r, fix);
        const __m256 cg = curveLanes<PreScaled, 8>(t, g, fix);
        const __m256 cb = curveLanes<PreScaled, 8>(t, b, fix);
        if (_mm256_movemask_ps(fix) != 0) {
            curveChannelsRetried<PreScaled>(curve, t, r, g, b);
            return;
        }
        r = cr;
        g = cg;
        b = cb;
    }
}

// Whether a curve's first eight octaves reach 4.
bool eightOctavesReachFour(const Curve& curve) { return curve.power.minExponent + 8 >= 2; }

// Whether the power branch's input at the split (and so at every value the
// line leaves to it) lies in the octave table's first octave or above, as
// curveLanes assumes. All four curves have it with room to spare (the BT.709
// encoding's split, 0.018, against 2^-6 is the closest).
bool tableStartsBelowSplit(const Curve& curve) {
    const PowerBranch& p = curve.power;
    return std::fma(curve.split, p.preScale, p.preOffset) >= p.tableStart;
}

// One axis of eight pixels at once, the same arithmetic as locate(): max and
// min return their second operand for NaN, which sends NaN to 0 as the
// comparisons there do.
TW_AVX2 inline __m256i locate8(__m256 position, const Lattice& l, __m256& fraction) {
    const __m256 zero = _mm256_setzero_ps();
    if (!l.extrapolate) position = _mm256_min_ps(_mm256_max_ps(position, zero), _mm256_set1_ps(l.scale));
    const __m256 clamped = _mm256_min_ps(_mm256_max_ps(position, zero), _mm256_set1_ps(l.lastCell));
    const __m256i cell = _mm256_cvttps_epi32(clamped);
    fraction = _mm256_sub_ps(position, _mm256_cvtepi32_ps(cell));
    return cell;
}

// Whole groups of eight pixels, in three passes over up to kChunkGroups groups
// at a time. Done group by group, each group is one long chain of dependent
// steps (curve, cells, table reads, lerps, curve again) that the CPU cannot
// overlap with the next group's; in passes, every step's groups are
// independent of one another.
// 1. The encoding curve on red, green and blue only (alpha never goes through
//    it), straight to lattice steps (without curves the values are scaled to
//    them); the cells located eight at a time, their byte offsets in the table
//    and the fractions kept in lane order.
// 2. Each pixel's lookup, two pixels at a time in pixel order, the table's alpha
//    times the input's; written to `out`.
// 3. The decoding curve, in place in `out`. On RGBA pixels it runs on them as
//    they lie: two to a register, the alpha lanes computed along and put back;
//    four curves on the group's four registers cost less than three on its
//    channels between two transposes. On channel blocks (`Blocks`: `in` and
//    `out` hold blocks, ChannelBlocks.h) step 2 turns its four registers of
//    two looked-up pixels into channels, which it has to do once anyway, and
//    the curve runs on the three colour channels alone.
// Each curve's value depends on its input alone (the first eight octaves and
// the whole table agree where both answer), so both layouts give the same floats.
// `Curves`: the cube's space has a transfer curve (it is not linear). The
// lattice comes by value: a copy of our own, which the stores to `out` cannot
// change, keeps its table rows in registers.
constexpr int kChunkGroups = 8;

template <bool Curves, bool EncodeEightOctaves, bool Blocks>
TW_AVX2 void lookupGroups(const Lattice l, const Curve& encode, const Curve& decode, const float* in, float* out,
                          int groups) {
    const Curve8 encodeCurve = loadCurve(encode);
    const Curve8 decodeCurve = loadCurve(decode);
    const __m256 scale = _mm256_set1_ps(l.scale);
    const __m256i greenBytes = _mm256_set1_epi32(l.greenBytes);
    const __m256i blueBytes = _mm256_set1_epi32(l.blueBytes);
    // Per pair of pixels p, p + 1: the lanes of their red fractions, four each.
    const __m256i pairLanes[4] = {_mm256_setr_epi32(0, 0, 0, 0, 4, 4, 4, 4), _mm256_setr_epi32(1, 1, 1, 1, 5, 5, 5, 5),
                                  _mm256_setr_epi32(2, 2, 2, 2, 6, 6, 6, 6), _mm256_setr_epi32(3, 3, 3, 3, 7, 7, 7, 7)};
    alignas(32) int offsets[kChunkGroups * 8];
    alignas(32) float fractions[3][kChunkGroups * 8];
    for (int chunk = 0; chunk < groups; chunk += kChunkGroups) {
        const int chunkGroups = std::min(kChunkGroups, groups - chunk);
        const float* from = in + 32 * chunk;
        float* to = out + 32 * chunk;
        for (int group = 0; group < chunkGroups; ++group) {
            const Pixels8 c = Blocks ? avx2::loadBlock(from + 32 * group) : avx2::loadChannels(from + 32 * group);
            __m256 pr = c.r, pg = c.g, pb = c.b;
            if constexpr (Curves) {
                curveChannels<false, EncodeEightOctaves>(encode, encodeCurve, pr, pg, pb);
            } else {
                pr = _mm256_mul_ps(c.r, scale);
                pg = _mm256_mul_ps(c.g, scale);
                pb = _mm256_mul_ps(c.b, scale);
            }
            __m256 fr, fg, fb;
            const __m256i cr = locate8(pr, l, fr), cg = locate8(pg, l, fg), cb = locate8(pb, l, fb);
            const __m256i offset = _mm256_add_epi32(
                _mm256_add_epi32(_mm256_slli_epi32(cr, 4), _mm256_mullo_epi32(cg, greenBytes)),
                _mm256_mullo_epi32(cb, blueBytes));
            _mm256_store_si256(reinterpret_cast<__m256i*>(offsets + 8 * group), offset);
            _mm256_store_ps(fractions[0] + 8 * group, fr);
            _mm256_store_ps(fractions[1] + 8 * group, fg);
            _mm256_store_ps(fractions[2] + 8 * group, fb);
        }
        // Two pixels' red pairs, then their lerps along red in one register.
        const __m256 one = _mm256_set1_ps(1.0f);
        for (int group = 0; group < chunkGroups; ++group) {
            const __m256 red = _mm256_load_ps(fractions[0] + 8 * group);
            __m256 pairs[4];
#pragma GCC unroll 4
            for (int p = 0; p < 8; p += 2) {
                const __m256 looked =
                    twoLookups(l, offsets, fractions[1], fractions[2], 8 * group + kLaneOf[p], 8 * group + kLaneOf[p + 1],
                               _mm256_permutevar8x32_ps(red, pairLanes[p / 2]));
                if constexpr (Blocks) {
                    pairs[p / 2] = looked;
                } else {
                    const std::size_t at = 4 * static_cast<std::size_t>(8 * group + p);
                    const __m256 alpha = _mm256_blend_ps(one, _mm256_loadu_ps(from + at), 0x88);
                    _mm256_storeu_ps(to + at, _mm256_mul_ps(looked, alpha));
                }
            }
            if constexpr (Blocks) {
                // Colour times 1 is the colour itself: only alpha is multiplied.
                Pixels8 c = avx2::toChannels(pairs[0], pairs[1], pairs[2], pairs[3]);
                c.a = _mm256_mul_ps(c.a, _mm256_loadu_ps(from + 32 * group + 24));
                avx2::storeBlock(to + 32 * group, c);
            }
        }
        if constexpr (!Curves) continue;
        for (int group = 0; group < chunkGroups; ++group) {
            float* at = to + 32 * group;
            if constexpr (Blocks) {
                __m256 r = _mm256_loadu_ps(at), g = _mm256_loadu_ps(at + 8), b = _mm256_loadu_ps(at + 16);
                curveChannels<true, true>(decode, decodeCurve, r, g, b);
                _mm256_storeu_ps(at, r);
                _mm256_storeu_ps(at + 8, g);
                _mm256_storeu_ps(at + 16, b);
                continue;
            }
            const __m256 x0 = _mm256_loadu_ps(at), x1 = _mm256_loadu_ps(at + 8), x2 = _mm256_loadu_ps(at + 16),
                         x3 = _mm256_loadu_ps(at + 24);
            __m256 fix = _mm256_setzero_ps();
            const __m256 d0 = curveLanes<true, 8>(decodeCurve, x0, fix);
            const __m256 d1 = curveLanes<true, 8>(decodeCurve, x1, fix);
            const __m256 d2 = curveLanes<true, 8>(decodeCurve, x2, fix);
            const __m256 d3 = curveLanes<true, 8>(decodeCurve, x3, fix);
            // Alpha lanes need no answer; a group the first eight octaves do
            // not answer goes through the whole table and the exact curve.
            if ((_mm256_movemask_ps(fix) & 0x77) != 0) {
                applyCurve<true>(decode, at, at, 32, true);
                continue;
            }
            _mm256_storeu_ps(at, _mm256_blend_ps(d0, x0, 0x88));
            _mm256_storeu_ps(at + 8, _mm256_blend_ps(d1, x1, 0x88));
            _mm256_storeu_ps(at + 16, _mm256_blend_ps(d2, x2, 0x88));
            _mm256_storeu_ps(at + 24, _mm256_blend_ps(d3, x3, 0x88));
        }
    }
}

// GCC 12's AVX-512 intrinsics start their results from a deliberately
// undefined register (_mm512_undefined_ps), which it then warns is used
// uninitialised wherever one is inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// The curve's constants for sixteen lanes: the whole octave table in one
// register, which a permute indexes by the exponent's low four bits, the
// element the AVX2 form's two permutes and blend pick.
struct Curve16 {
    __m512 split, slope, preScale, preOffset, postOffset, octaves, sixteenEnd;
    __m512 polynomial[PowerBranch::kDegree + 1];
};

TW_AVX512_INLINE __m512 wide(__m256 v) { return _mm512_insertf32x8(_mm512_castps256_ps512(v), v, 1); }

TW_AVX512_INLINE Curve16 loadCurve16(const Curve& curve) {
    const Curve8 r = loadCurve(curve);
    Curve16 w;
    w.split = wide(r.split);
    w.slope = wide(r.slope);
    w.preScale = wide(r.preScale);
    w.preOffset = wide(r.preOffset);
    w.postOffset = wide(r.postOffset);
    w.octaves = _mm512_insertf32x8(_mm512_castps256_ps512(r.lowOctaves), r.highOctaves, 1);
    w.sixteenEnd = wide(r.sixteenEnd);
    for (int k = 0; k <= PowerBranch::kDegree; ++k) w.polynomial[k] = wide(r.polynomial[k]);
    return w;
}

// curveLanes with the whole table, lane for lane the same operations, on
// sixteen lanes; lanes it cannot answer are set in `fix`.
template <bool PreScaled>
TW_AVX512_INLINE __m512 curveLanes16(const Curve16& r, __m512 x, __mmask16& fix) {
    const __m512 signMask = _mm512_set1_ps(-0.0f);
    const __m512 a = _mm512_andnot_ps(signMask, x);
    const __m512 yf = PreScaled ? _mm512_fmadd_ps(a, r.preScale, r.preOffset) : a;
    const __m512i y = _mm512_castps_si512(yf);
    const __m512i exponent = _mm512_srli_epi32(y, 23);
    const __m512 m = _mm512_castsi512_ps(
        _mm512_or_si512(_mm512_and_si512(y, _mm512_set1_epi32(0x007FFFFF)), _mm512_set1_epi32(0x3F800000)));
    constexpr int degree = PowerBranch::kDegree;
    const __m512 m2 = _mm512_mul_ps(m, m);
    __m512 high = r.polynomial[0], low = r.polynomial[1];
#pragma GCC unroll 4
    for (int k = 2; k <= degree; k += 2) {
        high = _mm512_fmadd_ps(high, m2, r.polynomial[k]);
        if (k + 1 <= degree) low = _mm512_fmadd_ps(low, m2, r.polynomial[k + 1]);
    }
    const __m512 p = degree % 2 == 0 ? _mm512_fmadd_ps(low, m, high) : _mm512_fmadd_ps(high, m, low);
    const __m512 scale = _mm512_permutexvar_ps(exponent, r.octaves);
    const __m512 powered = _mm512_fmadd_ps(scale, p, r.postOffset);
    const __mmask16 below = _mm512_cmp_ps_mask(a, r.split, _CMP_LT_OQ);
    fix |= _mm512_cmp_ps_mask(yf, r.sixteenEnd, _CMP_NLT_UQ);
    return _mm512_or_ps(_mm512_mask_blend_ps(below, powered, _mm512_mul_ps(a, r.slope)), _mm512_and_ps(x, signMask));
}

// `result` with the lanes set in `fix` replaced by the exact curve of `x`.
TW_AVX512_INLINE __m512 exactWhere16(const Curve& curve, __m512 x, __m512 result, unsigned fix) {
    alignas(64) float values[16], results[16];
    _mm512_store_ps(values, x);
    _mm512_store_ps(results, result);
    for (; fix != 0; fix &= fix - 1) {
        const int k = __builtin_ctz(fix);
        results[k] = curve.exact(values[k]);
    }
    return _mm512_load_ps(results);
}

template <bool PreScaled>
TW_AVX512_INLINE __m512 curveChannel16(const Curve& curve, const Curve16& t, __m512 x, unsigned keep = 0) {
    __mmask16 fix = 0;
    const __m512 result = curveLanes16<PreScaled>(t, x, fix);
    const unsigned lanes = static_cast<unsigned>(fix) & ~keep;
    return lanes == 0 ? result : exactWhere16(curve, x, result, lanes);
}

// locate8 on sixteen lanes: max and min return their second operand for NaN.
TW_AVX512_INLINE __m512i locate16(__m512 position, bool extrapolate, __m512 scale, __m512 lastCell, __m512& fraction) {
    const __m512 zero = _mm512_setzero_ps();
    if (!extrapolate) position = _mm512_min_ps(_mm512_max_ps(position, zero), scale);
    const __m512 clamped = _mm512_min_ps(_mm512_max_ps(position, zero), lastCell);
    const __m512i cell = _mm512_cvttps_epi32(clamped);
    fraction = _mm512_sub_ps(position, _mm512_cvtepi32_ps(cell));
    return cell;
}

// lookupGroups over groups of sixteen RGBA pixels, with the same three passes
// and per lane the same floats: the curves take the whole octave table at
// once (the AVX2 form's first eight octaves give the same floats where they
// answer), and each pixel's lookup is the AVX2 form's, two pixels at a time.
// The group's four registers turn into channels in pixel order.
constexpr int kChunkGroups16 = 4;

template <bool Curves>
TW_AVX512 void lookupGroups16(const Lattice l, const Curve& encode, const Curve& decode, const float* in, float* out,
                              int groups) {
    const Curve16 encodeCurve = loadCurve16(encode);
    const Curve16 decodeCurve = loadCurve16(decode);
    const __m512 scale = _mm512_set1_ps(l.scale);
    const __m512 lastCell = _mm512_set1_ps(l.lastCell);
    const __m512i greenBytes = _mm512_set1_epi32(l.greenBytes);
    const __m512i blueBytes = _mm512_set1_epi32(l.blueBytes);
    // From two registers of four pixels each: the eight pixels' first channel
    // then their second (red, green), or their third then fourth (blue, alpha).
    const __m512i firstPair = _mm512_setr_epi32(0, 4, 8, 12, 16, 20, 24, 28, 1, 5, 9, 13, 17, 21, 25, 29);
    const __m512i secondPair = _mm512_setr_epi32(2, 6, 10, 14, 18, 22, 26, 30, 3, 7, 11, 15, 19, 23, 27, 31);
    const __m256i pairLanes[4] = {_mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1), _mm256_setr_epi32(2, 2, 2, 2, 3, 3, 3, 3),
                                  _mm256_setr_epi32(4, 4, 4, 4, 5, 5, 5, 5), _mm256_setr_epi32(6, 6, 6, 6, 7, 7, 7, 7)};
    alignas(64) int offsets[kChunkGroups16 * 16];
    alignas(64) float fractions[3][kChunkGroups16 * 16];
    for (int chunk = 0; chunk < groups; chunk += kChunkGroups16) {
        const int chunkGroups = std::min(kChunkGroups16, groups - chunk);
        const float* from = in + 64 * chunk;
        float* to = out + 64 * chunk;
        for (int group = 0; group < chunkGroups; ++group) {
            const float* at = from + 64 * group;
            const __m512 v0 = _mm512_loadu_ps(at), v1 = _mm512_loadu_ps(at + 16), v2 = _mm512_loadu_ps(at + 32),
                         v3 = _mm512_loadu_ps(at + 48);
            const __m512 rg01 = _mm512_permutex2var_ps(v0, firstPair, v1), rg23 = _mm512_permutex2var_ps(v2, firstPair, v3);
            const __m512 ba01 = _mm512_permutex2var_ps(v0, secondPair, v1), ba23 = _mm512_permutex2var_ps(v2, secondPair, v3);
            __m512 pr = _mm512_shuffle_f32x4(rg01, rg23, 0x44), pg = _mm512_shuffle_f32x4(rg01, rg23, 0xEE),
                   pb = _mm512_shuffle_f32x4(ba01, ba23, 0x44);
            if constexpr (Curves) {
                pr = curveChannel16<false>(encode, encodeCurve, pr);
                pg = curveChannel16<false>(encode, encodeCurve, pg);
                pb = curveChannel16<false>(encode, encodeCurve, pb);
            } else {
                pr = _mm512_mul_ps(pr, scale);
                pg = _mm512_mul_ps(pg, scale);
                pb = _mm512_mul_ps(pb, scale);
            }
            __m512 fr, fg, fb;
            const __m512i cr = locate16(pr, l.extrapolate, scale, lastCell, fr),
                          cg = locate16(pg, l.extrapolate, scale, lastCell, fg),
                          cb = locate16(pb, l.extrapolate, scale, lastCell, fb);
            const __m512i offset = _mm512_add_epi32(
                _mm512_add_epi32(_mm512_slli_epi32(cr, 4), _mm512_mullo_epi32(cg, greenBytes)),
                _mm512_mullo_epi32(cb, blueBytes));
            _mm512_store_si512(offsets + 16 * group, offset);
            _mm512_store_ps(fractions[0] + 16 * group, fr);
            _mm512_store_ps(fractions[1] + 16 * group, fg);
            _mm512_store_ps(fractions[2] + 16 * group, fb);
        }
        // Four pixels to a register: two lookups of two pixels each, the
        // table's alpha times the input's, then the decoding curve before the
        // register is stored once. (Stored as halves and read back whole for
        // the curve, each read waited for two stores it could not be handed.)
        constexpr unsigned kAlphaLanes = 0x8888;
        const __m512 one = _mm512_set1_ps(1.0f);
        for (int half = 0; half < 2 * chunkGroups; ++half) {
            const __m256 red = _mm256_load_ps(fractions[0] + 8 * half);
            const auto pairAt = [&](int p) TW_AVX512_LAMBDA {
                const int k = 8 * half + p;
                return twoLookups(l, offsets, fractions[1], fractions[2], k, k + 1,
                                  _mm256_permutevar8x32_ps(red, pairLanes[p / 2]));
            };
#pragma GCC unroll 2
            for (int p = 0; p < 8; p += 4) {
                const std::size_t at = 4 * static_cast<std::size_t>(8 * half + p);
                const __m512 looked = _mm512_insertf32x8(_mm512_castps256_ps512(pairAt(p)), pairAt(p + 2), 1);
                const __m512 x = _mm512_loadu_ps(from + at);
                __m512 v = _mm512_mul_ps(looked, _mm512_mask_blend_ps(static_cast<__mmask16>(kAlphaLanes), one, x));
                if constexpr (Curves)
                    v = _mm512_mask_blend_ps(static_cast<__mmask16>(kAlphaLanes),
                                             curveChannel16<true>(decode, decodeCurve, v, kAlphaLanes), v);
                _mm512_storeu_ps(to + at, v);
            }
        }
    }
}

#pragma GCC diagnostic pop

} // namespace

// The kernels' common check, so TINTWELL_DISABLE_AVX2 runs the portable cube too.
bool colorCubeSpanAvx2Available() { return cpuHasAvx2Fma(); }

namespace {

// The cube's curves and lattice, set up once per span.
struct CubeSetup {
    bool linear;
    const color::FastTransfer& transfer;
    Lattice lattice;
    Curve encode, decode;

    explicit CubeSetup(const ColorCubePayload& cube, ColorSpace space, const color::FastTransfer& t)
        : linear(cube.colorSpace == ColorSpace::extendedLinearSRGB), transfer(t), lattice(cube),
          encode{t.encodeBranches().split, t.encodeBranches().slope, powerBranch(space, true), t, true, lattice.scale},
          decode{t.decodeBranches().split, t.decodeBranches().slope, powerBranch(space, false), t, false, 1.0f} {}

    bool vectorised() const { return tableStartsBelowSplit(encode) && tableStartsBelowSplit(decode); }
};

ColorSpace curveSpace(const ColorCubePayload& cube) {
    return cube.colorSpace == ColorSpace::extendedLinearSRGB ? ColorSpace::itur709 : cube.colorSpace;
}

template <bool Blocks>
TW_AVX2 void lookupGroupsOf(const CubeSetup& s, const float* in, float* out, int groups) {
    // Every look is BT.709, eight octaves first both ways; the decoding side
    // tries them first in sRGB too. Which table a curve tries first never
    // changes a value.
    if (s.linear)
        lookupGroups<false, true, Blocks>(s.lattice, s.encode, s.decode, in, out, groups);
    else if (eightOctavesReachFour(s.encode))
        lookupGroups<true, true, Blocks>(s.lattice, s.encode, s.decode, in, out, groups);
    else
        lookupGroups<true, false, Blocks>(s.lattice, s.encode, s.decode, in, out, groups);
}

// The last few RGBA pixels (fewer than eight) one at a time, with the same arithmetic.
TW_AVX2 void lookupRest(const CubeSetup& s, const float* from, float* to, int rest) {
    alignas(32) float positions[8 * 4];
    if (s.linear) {
        for (int i = 0; i < rest * 4; ++i) positions[i] = from[i] * s.lattice.scale;
        trilinear(s.lattice, positions, from, to, rest);
        return;
    }
    applyCurve<false>(s.encode, from, positions, rest * 4, false);
    trilinear(s.lattice, positions, from, to, rest);
    applyCurve<true>(s.decode, to, to, rest * 4, true);
}

// An RGBA span eight pixels at a time, then the rest one by one, with the cube set up.
TW_AVX2 void lookupSpan(const CubeSetup& s, const float* in, float* out, int count) {
    const int groups = count / 8;
    lookupGroupsOf<false>(s, in, out, groups);
    const int done = groups * 8;
    if (count > done) lookupRest(s, in + 4 * done, out + 4 * done, count - done);
}

} // namespace

TW_AVX2 void colorCubeSpanAvx2(const ColorCubePayload& cube, const float* in, float* out, int count) {
    const ColorSpace space = curveSpace(cube);
    const CubeSetup setup(cube, space, color::FastTransfer::forSpace(space));
    if (!setup.vectorised()) {
        colorCubeSpanPortable(cube, in, out, count);
        return;
    }
    lookupSpan(setup, in, out, count);
}

bool colorCubeSpanAvx512Available() { return cpuHasAvx512(); }

TW_AVX512 void colorCubeSpanAvx512(const ColorCubePayload& cube, const float* in, float* out, int count) {
    const ColorSpace space = curveSpace(cube);
    const CubeSetup setup(cube, space, color::FastTransfer::forSpace(space));
    if (!setup.vectorised()) {
        colorCubeSpanPortable(cube, in, out, count);
        return;
    }
    const int groups = count / 16;
    if (setup.linear)
        lookupGroups16<false>(setup.lattice, setup.encode, setup.decode, in, out, groups);
    else
        lookupGroups16<true>(setup.lattice, setup.encode, setup.decode, in, out, groups);
    // The last few pixels, fewer than sixteen, as the AVX2 kernel takes them.
    const int done = groups * 16;
    if (count > done) lookupSpan(setup, in + 4 * done, out + 4 * done, count - done);
}

TW_AVX2 bool colorCubeBlocksAvx2(const ColorCubePayload& cube, const float* in, float* out, int count) {
    const ColorSpace space = curveSpace(cube);
    const CubeSetup setup(cube, space, color::FastTransfer::forSpace(space));
    if (!setup.vectorised()) return false;
    const int groups = count / 8;
    lookupGroupsOf<true>(setup, in, out, groups);
    const int done = groups * 8;
    if (count == done) return true;
    // A last part block goes through the RGBA pixels' own tail, whose curves
    // take the exact form for the values past its whole registers.
    alignas(32) float pixels[32], looked[32];
    pixelsFromBlocks(in + 4 * done, pixels, count - done);
    lookupRest(setup, pixels, looked, count - done);
    blocksFromPixels(looked, out + 4 * done, count - done);
    return true;
}

} // namespace tw

#else

namespace tw {
bool colorCubeSpanAvx2Available() { return false; }
bool colorCubeSpanAvx512Available() { return false; }
void colorCubeSpanAvx512(const ColorCubePayload&, const float*, float*, int) {}
void colorCubeSpanAvx2(const ColorCubePayload&, const float*, float*, int) {}
bool colorCubeBlocksAvx2(const ColorCubePayload&, const float*, float*, int) { return false; }
} // namespace tw

#endif
