#pragma once

// Building blocks of the finishing kernels' AVX2 paths. Every function here
// carries the avx2/fma target itself, so including this header never puts AVX2
// code into a function the portable build shares; only TW_AVX2 functions may
// call them, and only after finishingAvx2Available() said yes.
#if defined(__x86_64__)
#include <immintrin.h>

#include "Platform/Image/Avx2Channels.h"
#include "Platform/Image/YCbCrAvx2.h"

#define TW_AVX2 __attribute__((target("avx2,fma")))

namespace tw::finishing::avx2 {

// Eight RGBA pixels as one register per channel (Avx2Channels.h). The lanes
// hold the pixels in the order 0 2 4 6 1 3 5 7; storePixels undoes it, and
// kLaneOrder says which pixel a lane holds where the position matters.
using tw::avx2::Pixels8;

inline constexpr int kLaneOrder[8] = {0, 2, 4, 6, 1, 3, 5, 7};

TW_AVX2 inline Pixels8 loadPixels(const float* p) { return tw::avx2::loadChannels(p); }
TW_AVX2 inline void storePixels(float* p, const Pixels8& v) { tw::avx2::storeChannels(p, v); }

TW_AVX2 inline __m256 clamp01(__m256 v) {
    // max first: a NaN lane becomes 0, as the portable clamps do.
    return _mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
}

// The sRGB curves as the Y'CbCr coders evaluate them (ycbcr::PowerTransfer:
// an octave table and a short polynomial, within 7e-7 against the paths'
// 2e-5, no table read per sample): a kernel that takes its pixels into sRGB
// and back spends most of its work in six curves a group, and a degree-9
// curve (within 1e-7) is longer than that tolerance needs.
struct SrgbCurves8 {
    ycbcr::avx2::Power8 encode, decode;
};

TW_AVX2 inline SrgbCurves8 srgbCurves() {
    static const ycbcr::PowerTransfer encode = *ycbcr::encodingPowerTransfer(VideoTransfer::sRGB);
    static const ycbcr::PowerTransfer decode = *ycbcr::decodingPowerTransfer(VideoTransfer::sRGB);
    return {ycbcr::avx2::loadPower(encode), ycbcr::avx2::loadPower(decode)};
}

// ycbcr::avx2::powerLanes<true, ScalesInput>, the same floats, with its check
// kept as a lane mask: `answered` loses the lanes the table cannot answer
// (NaN, infinity, past 128 encoding or 4096 decoding). One compare and one
// AND a curve, and the caller reads the mask once a group (answeredAll),
// where the coders' form took a mask to a general register for every curve,
// a tenth of a group's work in the kernels that run six.
template <bool ScalesInput>
TW_AVX2 __attribute__((always_inline)) inline __m256 powerAnswered(const ycbcr::avx2::Power8& r, __m256 x,
                                                                    __m256& answered) {
    const __m256 signMask = _mm256_set1_ps(-0.0f);
    const __m256 sign = _mm256_and_ps(x, signMask);
    const __m256 a = _mm256_andnot_ps(signMask, x);
    const __m256 yf = ScalesInput ? _mm256_fmadd_ps(a, r.preScale, r.preOffset) : a;
    const __m256i y = _mm256_castps_si256(yf);
    const __m256i octave = _mm256_sub_epi32(_mm256_srli_epi32(y, 23), r.exponentBase);
    const __m256 m = _mm256_castsi256_ps(
        _mm256_or_si256(_mm256_and_si256(y, _mm256_set1_epi32(0x007FFFFF)), _mm256_set1_epi32(0x3F800000)));
    const __m256 p = ycbcr::avx2::mantissaPower(r, _mm256_sub_ps(m, _mm256_set1_ps(1.5f)));
    const __m256i index = _mm256_and_si256(octave, _mm256_set1_epi32(15));
    const __m256 upperHalf = _mm256_castsi256_ps(_mm256_slli_epi32(index, 28));
    const __m256 scale = _mm256_blendv_ps(_mm256_permutevar8x32_ps(r.lowOctaves, index),
                                          _mm256_permutevar8x32_ps(r.highOctaves, index), upperHalf);
    const __m256 powered = _mm256_fmadd_ps(scale, p, r.postOffset);
    const __m256 below = _mm256_cmp_ps(a, r.split, _CMP_LT_OQ);
    // 0 <= octave < 16 exactly when masking it to four bits leaves it as it is.
    const __m256 inTable = _mm256_castsi256_ps(_mm256_cmpeq_epi32(index, octave));
    answered = _mm256_and_ps(answered, _mm256_or_ps(below, inTable));
    return _mm256_or_ps(_mm256_blendv_ps(powered, _mm256_mul_ps(a, r.slope), below), sign);
}

// A mask for powerAnswered to narrow: every lane answered so far.
TW_AVX2 inline __m256 allAnswered() { return _mm256_castsi256_ps(_mm256_set1_epi32(-1)); }

// The lanes (bit i for lane i) a mask says were not answered.
TW_AVX2 inline int unanswered(__m256 answered) { return ~_mm256_movemask_ps(answered) & 0xFF; }

TW_AVX2 inline __m256 srgbEncode(const SrgbCurves8& c, __m256 x, __m256& answered) {
    return powerAnswered<false>(c.encode, x, answered);
}

TW_AVX2 inline __m256 srgbDecode(const SrgbCurves8& c, __m256 x, __m256& answered) {
    return powerAnswered<true>(c.decode, x, answered);
}

// 1 / x to within two float steps: the estimate and one Newton step, a
// quarter of a division's cost (the paths agree to 2e-5, not to the last bit).
TW_AVX2 inline __m256 reciprocal(__m256 x) {
    const __m256 r = _mm256_rcp_ps(x);
    return _mm256_fmadd_ps(r, _mm256_fnmadd_ps(x, r, _mm256_set1_ps(1.0f)), r);
}

} // namespace tw::finishing::avx2

#endif
