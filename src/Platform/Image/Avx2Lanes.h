#pragma once

// Eight-pixel helpers for the kernels' AVX2 files. Include this only from a
// .cpp compiled with -mavx2 -mfma (see the folder's CMakeLists.txt): every
// function here is inline and compiled with those flags, so a copy reaching a
// portable file would run AVX2 code on any CPU. The portable files check the
// CPU and call into the AVX2 files through plain declarations instead.
//
// The maths mirrors ToneMath.h lane for lane, so a pixel comes out the same
// (to a float rounding or two, from fused multiply-adds) whichever path ran.
#if !defined(__AVX2__) || !defined(__FMA__)
#error "Avx2Lanes.h belongs to files compiled with -mavx2 -mfma"
#endif

#include "Platform/Image/Avx2Channels.h"

#include <immintrin.h>

namespace tw::avx2 {

// Eight RGBA pixels as four channel registers (Avx2Channels.h); load() and
// store() are its loadChannels and storeChannels, and position-dependent
// kernels use laneOffsets().
inline Pixels8 load(const float* p) { return loadChannels(p); }
inline void store(float* p, const Pixels8& v) { storeChannels(p, v); }

// The pixel index (0...7) each lane of a Pixels8 holds.
inline __m256 laneOffsets() { return _mm256_setr_ps(0, 2, 4, 6, 1, 3, 5, 7); }

inline __m256 splat(float v) { return _mm256_set1_ps(v); }

// Runs `body(Pixels8&)` over `count` pixels from `in` to `out`; a last group of
// fewer than eight goes through a zero-padded copy, so every pixel takes the
// same arithmetic. `body` also gets the group's first pixel index.
template <class Body>
inline void forEachGroup(const float* in, float* out, int count, Body&& body) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        Pixels8 v = load(in + 4 * i);
        body(v, i);
        store(out + 4 * i, v);
    }
    if (i == count) return;
    alignas(32) float tail[32] = {};
    const int rest = count - i;
    for (int k = 0; k < 4 * rest; ++k) tail[k] = in[4 * i + k];
    Pixels8 v = load(tail);
    body(v, i);
    store(tail, v);
    for (int k = 0; k < 4 * rest; ++k) out[4 * i + k] = tail[k];
}

// forEachGroup over channel blocks (ChannelBlocks.h): the same groups of the
// same pixels, and in a last group of fewer than eight the body sees zeros
// past `count`, as from forEachGroup's padded copy.
template <class Body>
inline void forEachBlock(const float* in, float* out, int count, Body&& body) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        Pixels8 v = loadBlock(in + 4 * i);
        body(v, i);
        storeBlock(out + 4 * i, v);
    }
    if (i == count) return;
    Pixels8 v = loadBlockZeroPadded(in + 4 * i, count - i);
    body(v, i);
    storeBlock(out + 4 * i, v);
}

// One or the other, for a kernel with both forms.
template <class Body>
inline void forEachGroup(const float* in, float* out, int count, bool blocks, Body&& body) {
    if (blocks)
        forEachBlock(in, out, count, body);
    else
        forEachGroup(in, out, count, body);
}

inline __m256 select(__m256 mask, __m256 ifTrue, __m256 ifFalse) { return _mm256_blendv_ps(ifFalse, ifTrue, mask); }

inline __m256 clamp01(__m256 x) { return _mm256_min_ps(_mm256_max_ps(x, _mm256_setzero_ps()), splat(1.0f)); }

// Rec.709 luminance, as tone::luminance.
inline __m256 luminance(const Pixels8& v) {
    return _mm256_fmadd_ps(splat(0.2126f), v.r, _mm256_fmadd_ps(splat(0.7152f), v.g, _mm256_mul_ps(splat(0.0722f), v.b)));
}

// tone::smoothstep with the edges' reciprocal span precomputed; for edges
// with edge1 > edge0 only (callers handle the hard step).
inline __m256 smoothstep(__m256 edge0, __m256 inverseSpan, __m256 x) {
    const __m256 t = clamp01(_mm256_mul_ps(_mm256_sub_ps(x, edge0), inverseSpan));
    return _mm256_mul_ps(_mm256_mul_ps(t, t), _mm256_fnmadd_ps(splat(2.0f), t, splat(3.0f)));
}

// tone::fastExp2: relative error below 2e-7; NaN counts as the low end.
inline __m256 exp2(__m256 x) {
    x = _mm256_min_ps(_mm256_max_ps(x, splat(-126.0f)), splat(126.0f)); // max_ps returns -126 for NaN
    const __m256i whole = _mm256_sub_epi32(_mm256_cvttps_epi32(_mm256_add_ps(x, splat(126.5f))), _mm256_set1_epi32(126));
    const __m256 f = _mm256_sub_ps(x, _mm256_cvtepi32_ps(whole));
    __m256 p = splat(1.52527338e-5f);
    p = _mm256_fmadd_ps(p, f, splat(1.54035304e-4f));
    p = _mm256_fmadd_ps(p, f, splat(1.33335581e-3f));
    p = _mm256_fmadd_ps(p, f, splat(9.61812911e-3f));
    p = _mm256_fmadd_ps(p, f, splat(5.55041087e-2f));
    p = _mm256_fmadd_ps(p, f, splat(2.40226507e-1f));
    p = _mm256_fmadd_ps(p, f, splat(6.93147181e-1f));
    p = _mm256_fmadd_ps(p, f, splat(1.0f));
    const __m256i scale = _mm256_slli_epi32(_mm256_add_epi32(whole, _mm256_set1_epi32(127)), 23);
    return _mm256_mul_ps(p, _mm256_castsi256_ps(scale));
}

// tone::fastLog2 for positive normal x: absolute error below 1e-7.
inline __m256 log2(__m256 x) {
    const __m256i bits = _mm256_castps_si256(x);
    __m256i exponent = _mm256_sub_epi32(_mm256_and_si256(_mm256_srli_epi32(bits, 23), _mm256_set1_epi32(0xff)),
                                        _mm256_set1_epi32(127));
    __m256 mantissa = _mm256_castsi256_ps(
        _mm256_or_si256(_mm256_and_si256(bits, _mm256_set1_epi32(0x007fffff)), _mm256_set1_epi32(0x3f800000)));
    const __m256 high = _mm256_cmp_ps(mantissa, splat(1.41421356f), _CMP_GT_OQ);
    mantissa = select(high, _mm256_mul_ps(mantissa, splat(0.5f)), mantissa);
    exponent = _mm256_sub_epi32(exponent, _mm256_castps_si256(high)); // a true mask is -1
    const __m256 one = splat(1.0f);
    const __m256 t = _mm256_div_ps(_mm256_sub_ps(mantissa, one), _mm256_add_ps(mantissa, one));
    const __m256 t2 = _mm256_mul_ps(t, t);
    __m256 series = _mm256_fmadd_ps(t2, splat(2.0f / 7.0f), splat(2.0f / 5.0f));
    series = _mm256_fmadd_ps(t2, series, splat(2.0f / 3.0f));
    series = _mm256_fmadd_ps(t2, series, splat(2.0f));
    series = _mm256_mul_ps(t, series);
    return _mm256_fmadd_ps(series, splat(1.44269504f), _mm256_cvtepi32_ps(exponent));
}

// tone::fastPow01: x^e for x in [0, 1]; at or below 1e-30 (and NaN) 0, at or above 1 one.
inline __m256 pow01(__m256 x, __m256 e) {
    const __m256 value = exp2(_mm256_mul_ps(e, log2(_mm256_max_ps(x, splat(1e-30f)))));
    const __m256 tiny = _mm256_cmp_ps(x, splat(1e-30f), _CMP_GT_OQ); // false for NaN
    const __m256 whole = _mm256_cmp_ps(x, splat(1.0f), _CMP_GE_OQ);
    return select(whole, splat(1.0f), _mm256_and_ps(tiny, value));
}

// The odd square root of ToneMath.h's perceptual scale, and its inverse.
inline __m256 perceptual(__m256 v) {
    const __m256 sign = _mm256_and_ps(v, splat(-0.0f));
    return _mm256_or_ps(_mm256_sqrt_ps(_mm256_andnot_ps(splat(-0.0f), v)), sign);
}
inline __m256 linearFromPerceptual(__m256 p) {
    const __m256 sign = _mm256_and_ps(p, splat(-0.0f));
    return _mm256_or_ps(_mm256_mul_ps(p, p), sign);
}

} // namespace tw::avx2
