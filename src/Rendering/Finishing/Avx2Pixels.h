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

// Eight pixels from RGBA (loadPixels) or from a channel block (ChannelBlocks.h).
template <bool Blocks>
TW_AVX2 inline Pixels8 loadGroup(const float* p) {
    if constexpr (Blocks)
        return tw::avx2::loadBlock(p);
    else
        return loadPixels(p);
}

template <bool Blocks>
TW_AVX2 inline void storeGroup(float* p, const Pixels8& v) {
    if constexpr (Blocks)
        tw::avx2::storeBlock(p, v);
    else
        storePixels(p, v);
}

// `n` pixels (at most eight) of one group through `portable(in, out, n)`,
// which reads and writes RGBA: a block's pixels go to it and come back as a block.
template <bool Blocks, class Portable>
TW_AVX2 inline void throughPortable(const float* from, float* to, int n, Portable&& portable) {
    if constexpr (Blocks) {
        alignas(32) float rgbaIn[32], rgbaOut[32] = {};
        storePixels(rgbaIn, tw::avx2::loadBlock(from));
        portable(rgbaIn, rgbaOut, n);
        tw::avx2::storeBlock(to, loadPixels(rgbaOut));
    } else {
        portable(from, to, n);
    }
}

// A kernel's span over groups of eight in either layout: `group(in, out)`
// answers each, or declines (false, nothing written) where a value needs the
// portable kernel, which then does those eight; the last pixels of a span of
// no multiple of eight go to the portable kernel too (throughPortable).
template <bool Blocks, class Group, class Portable>
TW_AVX2 inline void runGroups(const float* in, float* out, int count, Group&& group, Portable&& portable) {
    const auto viaPortable = [&](const float* from, float* to, int n) TW_AVX2 {
        throughPortable<Blocks>(from, to, n, portable);
    };
    int i = 0;
    for (; i + 8 <= count; i += 8)
        if (!group(in + 4 * i, out + 4 * i)) viaPortable(in + 4 * i, out + 4 * i, 8);
    if (i < count) viaPortable(in + 4 * i, out + 4 * i, count - i);
}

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
    // Below this magnitude the decoding curve's octave falls in its table's
    // lower half (about 16, four times past white; ycbcr::PowerTransfer::lowOctavesLimit).
    __m256 decodeLowOctavesLimit;
};

TW_AVX2 inline SrgbCurves8 srgbCurves() {
    static const ycbcr::PowerTransfer encode = *ycbcr::encodingPowerTransfer(VideoTransfer::sRGB);
    static const ycbcr::PowerTransfer decode = *ycbcr::decodingPowerTransfer(VideoTransfer::sRGB);
    static const float decodeLimit = decode.lowOctavesLimit();
    return {ycbcr::avx2::loadPower(encode), ycbcr::avx2::loadPower(decode), _mm256_set1_ps(decodeLimit)};
}

// A mask for the curves below to narrow: every lane answered so far. A curve
// takes out the lanes its table cannot answer (NaN, infinity, past 128
// encoding or 4096 decoding), and the kernel reads the mask once a group.
TW_AVX2 inline __m256 allAnswered() { return _mm256_castsi256_ps(_mm256_set1_epi32(-1)); }

// The lanes (bit i for lane i) a mask says were not answered.
TW_AVX2 inline int unanswered(__m256 answered) { return ~_mm256_movemask_ps(answered) & 0xFF; }

TW_AVX2 inline __m256 srgbEncode(const SrgbCurves8& c, __m256 x, __m256& answered) {
    return ycbcr::avx2::powerMasked<true, false>(c.encode, x, answered);
}

TW_AVX2 inline __m256 srgbDecode(const SrgbCurves8& c, __m256 x, __m256& answered) {
    return ycbcr::avx2::powerMasked<true, true>(c.decode, x, answered);
}

// Whether every lane of the three lies below the decoding curve's low-octave
// limit in magnitude (NaN does not): then srgbDecodeInLowOctaves answers them.
TW_AVX2 inline bool decodableInLowOctaves(const SrgbCurves8& c, __m256 r, __m256 g, __m256 b) {
    return ycbcr::avx2::allBelow(c.decodeLowOctavesLimit, r, g, b);
}

// srgbDecode for lanes below that limit: the same floats without the table's
// upper half or its check (one permute where the checked curve takes two, a
// blend and the mask's arithmetic), which a kernel decoding three channels a
// group mostly in [0, 1] then saves three times.
TW_AVX2 inline __m256 srgbDecodeInLowOctaves(const SrgbCurves8& c, __m256 x) {
    __m256 unused = allAnswered();
    return ycbcr::avx2::powerMasked<false, true>(c.decode, x, unused);
}

// 1 / x to within two float steps: the estimate and one Newton step, a
// quarter of a division's cost (the paths agree to 2e-5, not to the last bit).
TW_AVX2 inline __m256 reciprocal(__m256 x) {
    const __m256 r = _mm256_rcp_ps(x);
    return _mm256_fmadd_ps(r, _mm256_fnmadd_ps(x, r, _mm256_set1_ps(1.0f)), r);
}

} // namespace tw::finishing::avx2

#endif
