#pragma once

// Eight RGBA pixels as one register per channel, and back, for the AVX2 rows
// of every folder. The functions carry the avx2 target themselves (and only
// shuffle, so whatever else a file enables changes nothing), which lets both
// files compiled with -mavx2 and portable files with target-attributed rows
// include this; call them only after the CPU check.
#if defined(__x86_64__)
#include <immintrin.h>

#define TW_AVX2_CHANNELS __attribute__((target("avx2"), always_inline)) inline

namespace tw::avx2 {

// The lanes hold pixels 0 2 4 6 1 3 5 7 (what the in-lane unpacks give);
// storeChannels undoes it.
struct Pixels8 {
    __m256 r, g, b, a;
};

// From four registers of two pixels each (pixels 0-1, 2-3, 4-5, 6-7).
TW_AVX2_CHANNELS Pixels8 toChannels(__m256 p01, __m256 p23, __m256 p45, __m256 p67) {
    const __m256 t0 = _mm256_unpacklo_ps(p01, p23), t1 = _mm256_unpackhi_ps(p01, p23);
    const __m256 t2 = _mm256_unpacklo_ps(p45, p67), t3 = _mm256_unpackhi_ps(p45, p67);
    return {_mm256_shuffle_ps(t0, t2, 0x44), _mm256_shuffle_ps(t0, t2, 0xEE), _mm256_shuffle_ps(t1, t3, 0x44),
            _mm256_shuffle_ps(t1, t3, 0xEE)};
}

TW_AVX2_CHANNELS Pixels8 loadChannels(const float* p) {
    return toChannels(_mm256_loadu_ps(p), _mm256_loadu_ps(p + 8), _mm256_loadu_ps(p + 16), _mm256_loadu_ps(p + 24));
}

TW_AVX2_CHANNELS void storeChannels(float* p, const Pixels8& v) {
    const __m256 t0 = _mm256_unpacklo_ps(v.r, v.g), t1 = _mm256_unpackhi_ps(v.r, v.g);
    const __m256 t2 = _mm256_unpacklo_ps(v.b, v.a), t3 = _mm256_unpackhi_ps(v.b, v.a);
    _mm256_storeu_ps(p, _mm256_shuffle_ps(t0, t2, 0x44));
    _mm256_storeu_ps(p + 8, _mm256_shuffle_ps(t0, t2, 0xEE));
    _mm256_storeu_ps(p + 16, _mm256_shuffle_ps(t1, t3, 0x44));
    _mm256_storeu_ps(p + 24, _mm256_shuffle_ps(t1, t3, 0xEE));
}

// Eight pixels as a channel block holds them (ChannelBlocks.h): the four
// registers one after another.
TW_AVX2_CHANNELS Pixels8 loadBlock(const float* p) {
    return {_mm256_loadu_ps(p), _mm256_loadu_ps(p + 8), _mm256_loadu_ps(p + 16), _mm256_loadu_ps(p + 24)};
}

TW_AVX2_CHANNELS void storeBlock(float* p, const Pixels8& v) {
    _mm256_storeu_ps(p, v.r);
    _mm256_storeu_ps(p + 8, v.g);
    _mm256_storeu_ps(p + 16, v.b);
    _mm256_storeu_ps(p + 24, v.a);
}

// All bits set in the lanes of the pixels below `count` (0...8).
TW_AVX2_CHANNELS __m256 lanesBelow(int count) {
    return _mm256_cmp_ps(_mm256_setr_ps(0, 2, 4, 6, 1, 3, 5, 7), _mm256_set1_ps(static_cast<float>(count)), _CMP_LT_OQ);
}

// The pixels of a last block below `count` as they are, zeros past them.
TW_AVX2_CHANNELS Pixels8 loadBlockZeroPadded(const float* p, int count) {
    const __m256 lanes = lanesBelow(count);
    const Pixels8 v = loadBlock(p);
    return {_mm256_and_ps(lanes, v.r), _mm256_and_ps(lanes, v.g), _mm256_and_ps(lanes, v.b), _mm256_and_ps(lanes, v.a)};
}

} // namespace tw::avx2

#endif
