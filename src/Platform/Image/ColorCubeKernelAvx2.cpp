// The colour cube kernel for CPUs with AVX2 and FMA, chosen at run time. Only
// the functions marked TW_AVX2 use those instructions; everything they call is
// intrinsics or other TW_AVX2 functions, so no AVX2 code leaks into inline
// functions shared with the portable build.
#include "Platform/Image/ColorCubeKernel.h"

#include "Platform/Image/Avx2Channels.h"
#include "Platform/Image/ColorSpaceMath.h"
#include "Platform/Image/PowerCurveApprox.h"
#include "Platform/Image/TransferCurveAvx2.h"

#if defined(__x86_64__)
#include <immintrin.h>

#define TW_AVX2 __attribute__((target("avx2,fma")))

namespace tw {

namespace {

// One direction of a transfer curve: below `split` the line slope * |x|, above
// it the power branch; odd extension by the sign bit.
struct Curve {
    float split;
    float slope;
    const color::PowerCurveApprox& power;
    const color::FastTransfer& transfer;
    bool encode;
};

float exactFallback(const Curve& curve, float v) { return curve.encode ? curve.transfer.encode(v) : curve.transfer.decode(v); }

const color::PowerCurveApprox& powerBranch(ColorSpace space, bool encode) {
    // BT.709: V = 1.099 L^0.45 - 0.099; L = ((V + 0.099) / 1.099)^(1/0.45).
    // sRGB:   V = 1.055 L^(1/2.4) - 0.055; L = ((V + 0.055) / 1.055)^2.4.
    static const color::PowerCurveApprox bt709Encode(0.45, 1.0, 0.0, 1.099, -0.099, -6);
    static const color::PowerCurveApprox bt709Decode(1.0 / 0.45, 1.0 / 1.099, 0.099 / 1.099, 1.0, 0.0, -3);
    static const color::PowerCurveApprox srgbEncode(1.0 / 2.4, 1.0, 0.0, 1.055, -0.055, -9);
    static const color::PowerCurveApprox srgbDecode(2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0, 0.0, -4);
    if (space == ColorSpace::sRGB) return encode ? srgbEncode : srgbDecode;
    return encode ? bt709Encode : bt709Decode;
}

// The curve over `count` floats (RGBA). With keepAlpha every fourth value is
// copied unchanged.
TW_AVX2 void applyCurve(const Curve& curve, const float* in, float* out, int count, bool keepAlpha) {
    const avx2::Transfer8 r = avx2::loadTransfer(curve.split, curve.slope, curve.power);
    const int alphaLanes = keepAlpha ? 0x88 : 0;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256 x = _mm256_loadu_ps(in + i);
        int fix = 0;
        __m256 result = avx2::transfer(r, x, fix);
        if (keepAlpha) result = _mm256_blend_ps(result, x, 0x88);
        _mm256_storeu_ps(out + i, result);
        fix &= ~alphaLanes;
        for (; fix != 0; fix &= fix - 1) {
            const int k = __builtin_ctz(static_cast<unsigned>(fix));
            out[i + k] = exactFallback(curve, in[i + k]);
        }
    }
    for (; i < count; ++i) out[i] = (keepAlpha && (i & 3) == 3) ? in[i] : exactFallback(curve, in[i]);
}

// Position along one axis: cell offset (in lattice steps) and fraction; see the
// portable kernel for the extrapolation rule.
struct Axis {
    int cell;
    float fraction;
};

inline Axis locate(float encoded, float scale, float lastCell, bool extrapolate) {
    float position = encoded * scale;
    if (!extrapolate) position = position > 0.0f ? (position < scale ? position : scale) : 0.0f;
    const float clamped = position > 0.0f ? (position < lastCell ? position : lastCell) : 0.0f;
    const int cell = static_cast<int>(clamped);
    return {cell, position - static_cast<float>(cell)};
}

// The cube's lattice and the strides of its table, in floats.
struct Lattice {
    const float* table;
    float scale, lastCell;
    std::size_t greenStride, blueStride;
    bool extrapolate;

    explicit Lattice(const ColorCubePayload& cube)
        : table(cube.table->data()), scale(static_cast<float>(cube.dimension - 1)),
          lastCell(static_cast<float>(cube.dimension - 2)), greenStride(static_cast<std::size_t>(cube.dimension) * 4),
          blueStride(greenStride * static_cast<std::size_t>(cube.dimension)), extrapolate(cube.extrapolate) {}
};

// One pixel's lookup along green and blue from its cell's first entry `c`:
// two neighbours along red are adjacent in the table, so each 256-bit load
// holds a red pair and both are interpolated at once; the result holds the
// pair's two RGBA values, left then right.
TW_AVX2 inline __m256 redPair(const Lattice& l, const float* c, float fg, float fb) {
    const __m256 g = _mm256_set1_ps(fg);
    const __m256 v0 = _mm256_loadu_ps(c);
    const __m256 v1 = _mm256_loadu_ps(c + l.greenStride);
    const __m256 v2 = _mm256_loadu_ps(c + l.blueStride);
    const __m256 v3 = _mm256_loadu_ps(c + l.blueStride + l.greenStride);
    const __m256 near = _mm256_fmadd_ps(_mm256_sub_ps(v1, v0), g, v0);
    const __m256 far = _mm256_fmadd_ps(_mm256_sub_ps(v3, v2), g, v2);
    return _mm256_fmadd_ps(_mm256_sub_ps(far, near), _mm256_set1_ps(fb), near);
}

// One pixel's trilinear lookup: the red pair interpolated along red; the
// table's alpha multiplies the input's.
TW_AVX2 inline __m128 interpolate(const Lattice& l, const float* c, float fr, float fg, float fb, float alpha) {
    const __m256 both = redPair(l, c, fg, fb);
    const __m128 left = _mm256_castps256_ps128(both);
    const __m128 right = _mm256_extractf128_ps(both, 1);
    const __m128 value = _mm_fmadd_ps(_mm_sub_ps(right, left), _mm_set1_ps(fr), left);
    return _mm_mul_ps(value, _mm_set_ps(alpha, 1.0f, 1.0f, 1.0f));
}

// Trilinear lookup of encoded pixels, one at a time (the tail of a span).
TW_AVX2 void trilinear(const Lattice& l, const float* encoded, const float* in, float* out, int count) {
    for (int i = 0; i < count; ++i) {
        const float* e = encoded + 4 * i;
        const Axis r = locate(e[0], l.scale, l.lastCell, l.extrapolate);
        const Axis g = locate(e[1], l.scale, l.lastCell, l.extrapolate);
        const Axis b = locate(e[2], l.scale, l.lastCell, l.extrapolate);
        const float* c = l.table + static_cast<std::size_t>(r.cell) * 4 + static_cast<std::size_t>(g.cell) * l.greenStride +
                         static_cast<std::size_t>(b.cell) * l.blueStride;
        _mm_storeu_ps(out + 4 * i, interpolate(l, c, r.fraction, g.fraction, b.fraction, in[4 * i + 3]));
    }
}

// Channel lanes hold pixels 0 2 4 6 1 3 5 7 (Avx2Channels.h); kLaneOf maps a
// pixel to its lane.
constexpr int kLaneOf[8] = {0, 4, 1, 5, 2, 6, 3, 7};

using avx2::Pixels8;

// The curve over one channel of eight pixels; lanes the approximation cannot
// answer take the exact curve of the same input value.
TW_AVX2 inline __m256 curveChannel(const Curve& curve, const avx2::Transfer8& t, __m256 x) {
    int fix = 0;
    __m256 result = avx2::transfer(t, x, fix);
    if (fix == 0) return result;
    alignas(32) float values[8], results[8];
    _mm256_store_ps(values, x);
    _mm256_store_ps(results, result);
    for (; fix != 0; fix &= fix - 1) {
        const int k = __builtin_ctz(static_cast<unsigned>(fix));
        results[k] = exactFallback(curve, values[k]);
    }
    return _mm256_load_ps(results);
}

// One axis of eight pixels at once, the same arithmetic as locate(): max and
// min return their second operand for NaN, which sends NaN to 0 as the
// comparisons there do.
TW_AVX2 inline __m256i locate8(__m256 encoded, const Lattice& l, __m256& fraction) {
    const __m256 zero = _mm256_setzero_ps();
    __m256 position = _mm256_mul_ps(encoded, _mm256_set1_ps(l.scale));
    if (!l.extrapolate) position = _mm256_min_ps(_mm256_max_ps(position, zero), _mm256_set1_ps(l.scale));
    const __m256 clamped = _mm256_min_ps(_mm256_max_ps(position, zero), _mm256_set1_ps(l.lastCell));
    const __m256i cell = _mm256_cvttps_epi32(clamped);
    fraction = _mm256_sub_ps(position, _mm256_cvtepi32_ps(cell));
    return cell;
}

// Whole groups of eight pixels: the curve on red, green and blue only (alpha
// never goes through it), the cells located eight at a time, then each pixel's
// lookup; the decoding curve again on the three colour channels.
TW_AVX2 void lookupGroups(const Lattice& l, const Curve& encode, const Curve& decode, bool curves, const float* in,
                          float* out, int groups) {
    const avx2::Transfer8 encodeTransfer = avx2::loadTransfer(encode.split, encode.slope, encode.power);
    const avx2::Transfer8 decodeTransfer = avx2::loadTransfer(decode.split, decode.slope, decode.power);
    const __m256i greenStride = _mm256_set1_epi32(static_cast<int>(l.greenStride));
    const __m256i blueStride = _mm256_set1_epi32(static_cast<int>(l.blueStride));
    for (int group = 0; group < groups; ++group) {
        const float* from = in + 32 * group;
        float* to = out + 32 * group;
        Pixels8 c = avx2::loadChannels(from);
        if (curves) {
            c.r = curveChannel(encode, encodeTransfer, c.r);
            c.g = curveChannel(encode, encodeTransfer, c.g);
            c.b = curveChannel(encode, encodeTransfer, c.b);
        }
        __m256 fr, fg, fb;
        const __m256i cr = locate8(c.r, l, fr), cg = locate8(c.g, l, fg), cb = locate8(c.b, l, fb);
        const __m256i offset = _mm256_add_epi32(_mm256_add_epi32(_mm256_slli_epi32(cr, 2), _mm256_mullo_epi32(cg, greenStride)),
                                                _mm256_mullo_epi32(cb, blueStride));
        alignas(32) int offsets[8];
        alignas(32) float fractions[3][8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(offsets), offset);
        _mm256_store_ps(fractions[0], fr);
        _mm256_store_ps(fractions[1], fg);
        _mm256_store_ps(fractions[2], fb);
        // Two pixels' red pairs, then their lerps along red in one register.
        // The looked-up pixels stay in registers for the decoding curve (stored
        // one by one and read back in pairs, they would stall on every read).
        __m256 pairs[4];
        for (int p = 0; p < 8; p += 2) {
            const int k = kLaneOf[p], next = kLaneOf[p + 1];
            const __m256 first = redPair(l, l.table + offsets[k], fractions[1][k], fractions[2][k]);
            const __m256 second = redPair(l, l.table + offsets[next], fractions[1][next], fractions[2][next]);
            const __m256 left = _mm256_permute2f128_ps(first, second, 0x20);
            const __m256 right = _mm256_permute2f128_ps(first, second, 0x31);
            const __m256 t = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_set1_ps(fractions[0][k])),
                                                  _mm_set1_ps(fractions[0][next]), 1);
            pairs[p / 2] = _mm256_fmadd_ps(_mm256_sub_ps(right, left), t, left);
        }
        // The table's alpha times the input's, for the eight at once.
        Pixels8 v = avx2::toChannels(pairs[0], pairs[1], pairs[2], pairs[3]);
        v.a = _mm256_mul_ps(v.a, c.a);
        if (curves) {
            v.r = curveChannel(decode, decodeTransfer, v.r);
            v.g = curveChannel(decode, decodeTransfer, v.g);
            v.b = curveChannel(decode, decodeTransfer, v.b);
        }
        avx2::storeChannels(to, v);
    }
}

} // namespace

bool colorCubeSpanAvx2Available() {
    static const bool available = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return available;
}

TW_AVX2 void colorCubeSpanAvx2(const ColorCubePayload& cube, const float* in, float* out, int count) {
    alignas(32) float encoded[8 * 4];
    const bool linear = cube.colorSpace == ColorSpace::extendedLinearSRGB;
    const ColorSpace space = linear ? ColorSpace::itur709 : cube.colorSpace;
    const auto& transfer = color::FastTransfer::forSpace(space);
    const auto encodeLine = transfer.encodeBranches(), decodeLine = transfer.decodeBranches();
    const Curve encode{encodeLine.split, encodeLine.slope, powerBranch(space, true), transfer, true};
    const Curve decode{decodeLine.split, decodeLine.slope, powerBranch(space, false), transfer, false};
    const Lattice lattice(cube);
    const int groups = count / 8;
    lookupGroups(lattice, encode, decode, !linear, in, out, groups);
    // The last few pixels one at a time, with the same arithmetic.
    const int done = groups * 8, rest = count - done;
    if (rest == 0) return;
    const float* from = in + 4 * done;
    float* to = out + 4 * done;
    if (linear) {
        trilinear(lattice, from, from, to, rest);
        return;
    }
    applyCurve(encode, from, encoded, rest * 4, false);
    trilinear(lattice, encoded, from, to, rest);
    applyCurve(decode, to, to, rest * 4, true);
}

} // namespace tw

#else

namespace tw {
bool colorCubeSpanAvx2Available() { return false; }
void colorCubeSpanAvx2(const ColorCubePayload&, const float*, float*, int) {}
} // namespace tw

#endif
