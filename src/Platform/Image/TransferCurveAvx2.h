#pragma once

// Eight values at a time through a transfer curve (sRGB, BT.709): the line
// slope * |x| below `split`, the power branch above it (PowerCurveApprox,
// relative error near 1e-7), odd by the sign bit. Every function carries the
// avx2/fma target itself, so including this header never puts AVX2 code into a
// function the portable build shares; only call it after the CPU said it has AVX2.
#if defined(__x86_64__)
#include <immintrin.h>

#include "Platform/Image/PowerCurveApprox.h"

namespace tw::avx2 {

// Lanes the table cannot answer (octave outside it, NaN, infinity) are added to
// `fix`; callers redo those values with the portable code.
struct Transfer8 {
    __m256 split, slope, preScale, preOffset, postScale, postOffset, lowOctaves, highOctaves;
    __m256 polynomial[10];
    __m256i exponentBase;
};

__attribute__((target("avx2,fma"))) inline Transfer8 loadTransfer(float split, float slope, const color::PowerCurveApprox& power) {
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

__attribute__((target("avx2,fma"))) inline __m256 transfer(const Transfer8& r, __m256 x, int& fix) {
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
    // Unrolled (GCC keeps the loop at -O2): the coefficients stay in registers
    // and the loop's own instructions go; the sums are the same.
#pragma GCC unroll 4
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

} // namespace tw::avx2

#endif
