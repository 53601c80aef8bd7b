#pragma once

// Building blocks of the finishing kernels' AVX2 paths. Every function here
// carries the avx2/fma target itself, so including this header never puts AVX2
// code into a function the portable build shares; only TW_AVX2 functions may
// call them, and only after finishingAvx2Available() said yes.
#if defined(__x86_64__)
#include <immintrin.h>

#include "Platform/Image/PowerCurveApprox.h"

#define TW_AVX2 __attribute__((target("avx2,fma")))

namespace tw::finishing::avx2 {

// Eight RGBA pixels as one register per channel. The lanes hold the pixels in
// the order 0 2 4 6 1 3 5 7 (what the in-lane shuffles give); toPixels undoes it,
// and kLaneOrder says which pixel a lane holds where the position matters.
struct Pixels8 {
    __m256 r, g, b, a;
};

inline constexpr int kLaneOrder[8] = {0, 2, 4, 6, 1, 3, 5, 7};

TW_AVX2 inline Pixels8 loadPixels(const float* p) {
    const __m256 p0 = _mm256_loadu_ps(p), p1 = _mm256_loadu_ps(p + 8);
    const __m256 p2 = _mm256_loadu_ps(p + 16), p3 = _mm256_loadu_ps(p + 24);
    const __m256 t0 = _mm256_unpacklo_ps(p0, p1), t1 = _mm256_unpackhi_ps(p0, p1);
    const __m256 t2 = _mm256_unpacklo_ps(p2, p3), t3 = _mm256_unpackhi_ps(p2, p3);
    return {_mm256_shuffle_ps(t0, t2, 0x44), _mm256_shuffle_ps(t0, t2, 0xEE), _mm256_shuffle_ps(t1, t3, 0x44),
            _mm256_shuffle_ps(t1, t3, 0xEE)};
}

TW_AVX2 inline void storePixels(float* p, const Pixels8& v) {
    const __m256 t0 = _mm256_unpacklo_ps(v.r, v.g), t1 = _mm256_unpackhi_ps(v.r, v.g);
    const __m256 t2 = _mm256_unpacklo_ps(v.b, v.a), t3 = _mm256_unpackhi_ps(v.b, v.a);
    _mm256_storeu_ps(p, _mm256_shuffle_ps(t0, t2, 0x44));
    _mm256_storeu_ps(p + 8, _mm256_shuffle_ps(t0, t2, 0xEE));
    _mm256_storeu_ps(p + 16, _mm256_shuffle_ps(t1, t3, 0x44));
    _mm256_storeu_ps(p + 24, _mm256_shuffle_ps(t1, t3, 0xEE));
}

TW_AVX2 inline __m256 clamp01(__m256 v) {
    // max first: a NaN lane becomes 0, as the portable clamps do.
    return _mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
}

// One direction of the sRGB transfer: the line slope * |x| below `split`, the
// power branch above (PowerCurveApprox, relative error near 1e-7), odd by the
// sign bit. Lanes the table cannot answer (octave outside it, NaN, infinity)
// are flagged in `fix`; callers redo their pixels with the portable code.
struct Transfer8 {
    __m256 split, slope, preScale, preOffset, postScale, postOffset, lowOctaves, highOctaves;
    __m256 polynomial[10];
    __m256i exponentBase;
};

TW_AVX2 inline Transfer8 loadTransfer(float split, float slope, const color::PowerCurveApprox& power) {
    Transfer8 r;
    r.split = _mm256_set1_ps(split);
    r.slope = _mm256_set1_ps(slope);
    r.preScale = _mm256_set1_ps(power.preScale);
    r.preOffset = _mm256_set1_ps(power.preOffset);
    r.postScale = _mm256_set1_ps(power.postScale);
    r.postOffset = _mm256_set1_ps(power.postOffset);
    r.lowOctaves = _mm256_loadu_ps(power.octaves.data());
    r.highOctaves = _mm256_loadu_ps(power.octaves.data() + 8);
    for (std::size_t k = 0; k < 10; ++k) r.polynomial[k] = _mm256_set1_ps(power.polynomial[k]);
    r.exponentBase = _mm256_set1_epi32(127 + power.minExponent);
    return r;
}

TW_AVX2 inline __m256 transfer(const Transfer8& r, __m256 x, int& fix) {
    const __m256 signMask = _mm256_set1_ps(-0.0f);
    const __m256 sign = _mm256_and_ps(x, signMask);
    const __m256 a = _mm256_andnot_ps(signMask, x);
    const __m256i y = _mm256_castps_si256(_mm256_fmadd_ps(a, r.preScale, r.preOffset));
    const __m256i octave = _mm256_sub_epi32(_mm256_srli_epi32(y, 23), r.exponentBase);
    const __m256 m = _mm256_castsi256_ps(
        _mm256_or_si256(_mm256_and_si256(y, _mm256_set1_epi32(0x007FFFFF)), _mm256_set1_epi32(0x3F800000)));
    const __m256 t = _mm256_fmsub_ps(m, _mm256_set1_ps(2.0f), _mm256_set1_ps(3.0f));
    const __m256 t2 = _mm256_mul_ps(t, t);
    __m256 even = r.polynomial[1], odd = r.polynomial[0];
    for (int k = 3; k < 10; k += 2) {
        even = _mm256_fmadd_ps(even, t2, r.polynomial[k]);
        odd = _mm256_fmadd_ps(odd, t2, r.polynomial[k - 1]);
    }
    const __m256 p = _mm256_fmadd_ps(odd, t, even);
    const __m256i index = _mm256_and_si256(octave, _mm256_set1_epi32(15));
    const __m256 upperHalf = _mm256_castsi256_ps(_mm256_slli_epi32(index, 28));
    const __m256 scale = _mm256_blendv_ps(_mm256_permutevar8x32_ps(r.lowOctaves, index),
                                          _mm256_permutevar8x32_ps(r.highOctaves, index), upperHalf);
    const __m256 powered = _mm256_fmadd_ps(_mm256_mul_ps(scale, p), r.postScale, r.postOffset);
    const __m256 below = _mm256_cmp_ps(a, r.split, _CMP_LT_OQ);
    const __m256i inTable = _mm256_and_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(16), octave),
                                             _mm256_cmpgt_epi32(octave, _mm256_set1_epi32(-1)));
    fix |= ~_mm256_movemask_ps(_mm256_or_ps(below, _mm256_castsi256_ps(inTable))) & 0xFF;
    return _mm256_or_ps(_mm256_blendv_ps(powered, _mm256_mul_ps(a, r.slope), below), sign);
}

// The sRGB curves (IEC 61966-2-1) in that form, built once.
struct SrgbTransfer8 {
    Transfer8 encode, decode;
};

TW_AVX2 inline SrgbTransfer8 srgbTransfer() {
    static const color::PowerCurveApprox encodePower(1.0 / 2.4, 1.0, 0.0, 1.055, -0.055, -9);
    static const color::PowerCurveApprox decodePower(2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0, 0.0, -4);
    return {loadTransfer(0.0031308f, 12.92f, encodePower), loadTransfer(0.04045f, 1.0f / 12.92f, decodePower)};
}

} // namespace tw::finishing::avx2

#endif
