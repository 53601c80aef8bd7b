#pragma once

// Building blocks of the finishing kernels' AVX2 paths. Every function here
// carries the avx2/fma target itself, so including this header never puts AVX2
// code into a function the portable build shares; only TW_AVX2 functions may
// call them, and only after finishingAvx2Available() said yes.
#if defined(__x86_64__)
#include <immintrin.h>

#include "Platform/Image/Avx2Channels.h"
#include "Platform/Image/PowerCurveApprox.h"
#include "Platform/Image/TransferCurveAvx2.h"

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
