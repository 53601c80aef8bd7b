#pragma once

// Building blocks of the finishing kernels' AVX2 paths. Every function here
// carries the avx2/fma target itself, so including this header never puts AVX2
// code into a function the portable build shares; only TW_AVX2 functions may
// call them, and only after finishingAvx2Available() said yes.
#if defined(__x86_64__)
#include <immintrin.h>

#include "Platform/Image/PowerCurveApprox.h"
#include "Platform/Image/TransferCurveAvx2.h"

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

// The transfer curves: Platform/Image/TransferCurveAvx2.h.
using tw::avx2::Transfer8;
using tw::avx2::loadTransfer;
using tw::avx2::transfer;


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
