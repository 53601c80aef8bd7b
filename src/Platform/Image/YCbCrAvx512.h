#pragma once

// Sixteen-lane pieces of the Y'CbCr coders' AVX-512 rows (BT.709 and sRGB,
// whose curves have a power form). Every function carries the AVX-512 target
// itself, so the rest of the build stays portable; only call these after the
// CPU said it has AVX-512 (cpuHasAvx512). As in YCbCrAvx2.h, the lanes repeat
// the portable arithmetic operation for operation. AVX-512F has fused
// multiply-adds and GCC contracts a plain vector multiply and add into one, so
// the products and sums here go through the explicit-rounding forms, which it
// never fuses: each rounds on its own, exactly as the portable code does. The
// power curve's multiply-adds alone are fused (multiplyAdd), as PowerTransfer
// fuses them on every CPU with FMA, which every AVX-512 CPU has.
#if defined(__x86_64__)
#include <immintrin.h>

#include "Platform/Image/YCbCrPowerTransfer.h"

#include <cstdint>

#define TW_YCBCR_AVX512 __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl")))
#define TW_YCBCR_AVX512_INLINE __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl"), always_inline)) inline
#if defined(TW_YCBCR_EMULATE_AVX512)
#include "Avx512Emulation.h" // one test program only: these rows on an exact emulation over AVX2
#endif

namespace tw::ycbcr::avx512 {

constexpr int kRound = _MM_FROUND_CUR_DIRECTION;
constexpr __mmask16 kAll = 0xFFFF;
constexpr __mmask8 kAll8 = 0xFF;

// The zero-masked forms throughout, with every lane selected: the same
// instructions as the plain ones, which GCC 12 builds on an "undefined" value
// it then warns about as maybe uninitialised.
TW_YCBCR_AVX512_INLINE __m512 mul(__m512 a, __m512 b) { return _mm512_maskz_mul_round_ps(kAll, a, b, kRound); }
TW_YCBCR_AVX512_INLINE __m512 add(__m512 a, __m512 b) { return _mm512_maskz_add_round_ps(kAll, a, b, kRound); }
TW_YCBCR_AVX512_INLINE __m512 sub(__m512 a, __m512 b) { return _mm512_maskz_sub_round_ps(kAll, a, b, kRound); }
TW_YCBCR_AVX512_INLINE __m512d mul(__m512d a, __m512d b) { return _mm512_maskz_mul_round_pd(kAll8, a, b, kRound); }
TW_YCBCR_AVX512_INLINE __m512d add(__m512d a, __m512d b) { return _mm512_maskz_add_round_pd(kAll8, a, b, kRound); }
// a × b + c with one rounding, as std::fma: the power curve's multiply-adds.
TW_YCBCR_AVX512_INLINE __m512 multiplyAdd(__m512 a, __m512 b, __m512 c) {
    return _mm512_maskz_fmadd_round_ps(kAll, a, b, c, kRound);
}
TW_YCBCR_AVX512_INLINE __m512 splat(float v) { return _mm512_set1_ps(v); }
TW_YCBCR_AVX512_INLINE __m512 toFloat(__m512i v) { return _mm512_maskz_cvtepi32_ps(kAll, v); }
TW_YCBCR_AVX512_INLINE __m512i truncate(__m512 v) { return _mm512_maskz_cvttps_epi32(kAll, v); }
TW_YCBCR_AVX512_INLINE __m512i permute(__m512i index, __m512i v) { return _mm512_maskz_permutexvar_epi32(kAll, index, v); }
TW_YCBCR_AVX512_INLINE __m512 permute(__m512i index, __m512 v) { return _mm512_maskz_permutexvar_ps(kAll, index, v); }
// Four 128-bit lanes, two from `a` and two from `b`, as _mm512_shuffle_f32x4.
template <int Imm>
TW_YCBCR_AVX512_INLINE __m512 lanes(__m512 a, __m512 b) { return _mm512_maskz_shuffle_f32x4(kAll, a, b, Imm); }
// 10-bit samples out of 16-bit words whose bits sit `shift` up.
TW_YCBCR_AVX512_INLINE __m512i tenBits(__m512i words, int shift) {
    return _mm512_and_si512(_mm512_maskz_srl_epi32(kAll, words, _mm_cvtsi32_si128(shift)), _mm512_set1_epi32(1023));
}

struct Rgb16 {
    __m512 r, g, b;
};

// Thirty-two RGBA pixels split into the even ones (0, 2, ..., 30) and the odd
// ones (1, 3, ..., 31), each in order: lane k of both is chroma block k.
TW_YCBCR_AVX512_INLINE void loadPairs(const float* p, Rgb16& even, Rgb16& odd) {
    // From each eight pixels: the even ones' R, G, B and the odd ones' R in
    // four 128-bit lanes (x), the odd ones' G and B in two (y).
    const __m512i xIndex = _mm512_setr_epi32(0, 8, 16, 24, 1, 9, 17, 25, 2, 10, 18, 26, 4, 12, 20, 28);
    const __m512i yIndex = _mm512_setr_epi32(5, 13, 21, 29, 6, 14, 22, 30, 5, 13, 21, 29, 6, 14, 22, 30);
    __m512 x[4], y[4];
    for (int j = 0; j < 4; ++j) {
        const __m512 a = _mm512_loadu_ps(p + 32 * j), b = _mm512_loadu_ps(p + 32 * j + 16);
        x[j] = _mm512_permutex2var_ps(a, xIndex, b);
        y[j] = _mm512_permutex2var_ps(a, yIndex, b);
    }
    // Lane j of a channel register comes from the j-th eight pixels.
    const __m512 s01 = lanes<0x44>(x[0], x[1]), s23 = lanes<0x44>(x[2], x[3]);
    const __m512 t01 = lanes<0xEE>(x[0], x[1]), t23 = lanes<0xEE>(x[2], x[3]);
    const __m512 v01 = lanes<0x44>(y[0], y[1]), v23 = lanes<0x44>(y[2], y[3]);
    even = {lanes<0x88>(s01, s23), lanes<0xDD>(s01, s23), lanes<0x88>(t01, t23)};
    odd = {lanes<0xDD>(t01, t23), lanes<0x88>(v01, v23), lanes<0xDD>(v01, v23)};
}

// A fused PowerTransfer over sixteen lanes, operation for operation its operator().
struct Power16 {
    __m512 split, slope, preScale, preOffset, postOffset, octaves;
    __m512 polynomial[PowerTransfer::kDegree + 1];
    __m512i exponentBase;
};

TW_YCBCR_AVX512 inline Power16 loadPower(const PowerTransfer& curve) {
    static_assert(std::tuple_size_v<decltype(curve.octaves)> == 16, "one register holds the octave table");
    Power16 r;
    r.split = splat(curve.split);
    r.slope = splat(curve.slope);
    r.preScale = splat(curve.preScale);
    r.preOffset = splat(curve.preOffset);
    r.postOffset = splat(curve.postOffset);
    r.octaves = _mm512_loadu_ps(curve.octaves.data());
    for (std::size_t k = 0; k < curve.polynomial.size(); ++k) r.polynomial[k] = splat(curve.polynomial[k]);
    r.exponentBase = _mm512_set1_epi32(127 + curve.minExponent);
    return r;
}

// PowerTransfer::mantissaPower over sixteen lanes.
TW_YCBCR_AVX512_INLINE __m512 mantissaPower(const Power16& r, __m512 u) {
    constexpr int degree = PowerTransfer::kDegree;
    const __m512 u2 = mul(u, u);
    __m512 even = r.polynomial[0], odd = r.polynomial[1];
#pragma GCC unroll 4
    for (int k = 2; k + 1 < degree + 1; k += 2) {
        even = multiplyAdd(even, u2, r.polynomial[k]);
        odd = multiplyAdd(odd, u2, r.polynomial[k + 1]);
    }
    even = multiplyAdd(even, u2, r.polynomial[degree]);
    return multiplyAdd(odd, u, even);
}

// Lanes past the octave table (NaN and infinities too) are added to `fix`.
TW_YCBCR_AVX512_INLINE __m512 power(const Power16& r, __m512 x, int& fix) {
    const __m512 signMask = splat(-0.0f);
    const __m512 sign = _mm512_and_ps(x, signMask);
    const __m512 a = _mm512_andnot_ps(signMask, x);
    const __m512i y = _mm512_castps_si512(multiplyAdd(a, r.preScale, r.preOffset));
    const __m512i octave = _mm512_sub_epi32(_mm512_maskz_srli_epi32(kAll, y, 23), r.exponentBase);
    const __m512 m = _mm512_castsi512_ps(
        _mm512_or_si512(_mm512_and_si512(y, _mm512_set1_epi32(0x007FFFFF)), _mm512_set1_epi32(0x3F800000)));
    const __m512 p = mantissaPower(r, sub(m, splat(1.5f)));
    const __m512 scale = permute(_mm512_and_si512(octave, _mm512_set1_epi32(15)), r.octaves);
    const __m512 powered = multiplyAdd(scale, p, r.postOffset);
    const __mmask16 below = _mm512_cmp_ps_mask(a, r.split, _CMP_LT_OQ);
    const __mmask16 inTable = _mm512_cmpgt_epi32_mask(_mm512_set1_epi32(16), octave) &
                              _mm512_cmpgt_epi32_mask(octave, _mm512_set1_epi32(-1));
    fix |= ~(below | inTable) & 0xFFFF;
    return _mm512_or_ps(_mm512_mask_blend_ps(below, powered, mul(a, r.slope)), sign);
}

// Linear RGB through a 3 x 3 matrix of doubles, as color::Matrix3::apply:
// each row summed left to right in double, then rounded to float.
struct Matrix16 {
    __m512d m[9];
};

TW_YCBCR_AVX512 inline Matrix16 loadMatrix(const double* m) {
    Matrix16 r;
    for (int k = 0; k < 9; ++k) r.m[k] = _mm512_set1_pd(m[k]);
    return r;
}

TW_YCBCR_AVX512_INLINE __m512d widen(__m512 c, int half) {
    return _mm512_maskz_cvtps_pd(kAll8, half ? _mm512_maskz_extractf32x8_ps(kAll8, c, 1)
                                             : _mm512_maskz_extractf32x8_ps(kAll8, c, 0));
}

TW_YCBCR_AVX512_INLINE __m512 join(__m256 low, __m256 high) {
    return _mm512_maskz_insertf32x8(kAll, _mm512_maskz_insertf32x8(kAll, _mm512_setzero_ps(), low, 0), high, 1);
}

TW_YCBCR_AVX512_INLINE Rgb16 apply(const Matrix16& matrix, const Rgb16& v) {
    __m256 rows[3][2];
    for (int half = 0; half < 2; ++half) {
        const __m512d r = widen(v.r, half), g = widen(v.g, half), b = widen(v.b, half);
        for (int row = 0; row < 3; ++row) {
            const __m512d* m = matrix.m + 3 * row;
            rows[row][half] = _mm512_maskz_cvtpd_ps(kAll8, add(add(mul(m[0], r), mul(m[1], g)), mul(m[2], b)));
        }
    }
    return {join(rows[0][0], rows[0][1]), join(rows[1][0], rows[1][1]), join(rows[2][0], rows[2][1])};
}

// The portable quantiser lane by lane: normalised × scale + offset, 0 for
// anything not above 0 (NaN too), maxCode from maxCode up, else rounded half up.
TW_YCBCR_AVX512_INLINE __m512i quantise(__m512 normalised, __m512 offset, __m512 scale, __m512 maxCode,
                                        __m512i maxCodeInt) {
    const __m512 code = add(mul(normalised, scale), offset);
    const __mmask16 positive = _mm512_cmp_ps_mask(code, _mm512_setzero_ps(), _CMP_GT_OQ);
    const __mmask16 full = _mm512_cmp_ps_mask(code, maxCode, _CMP_GE_OQ);
    const __m512i rounded = _mm512_mask_mov_epi32(truncate(add(code, splat(0.5f))), full, maxCodeInt);
    return _mm512_maskz_mov_epi32(positive, rounded);
}

// Thirty-two codes interleaved as a0 b0 a1 b1 ... a15 b15, as 16-bit words.
TW_YCBCR_AVX512_INLINE __m512i interleaveWords(__m512i a, __m512i b) {
    // packus keeps each 128-bit lane apart: a0..a3 b0..b3 | a4..a7 b4..b7 | ...
    const __m512i packed = _mm512_packus_epi32(a, b);
    const __m512i order = _mm512_maskz_broadcast_i32x4(kAll, _mm_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15));
    return _mm512_shuffle_epi8(packed, order);
}

// Sixteen codes (up to 1023) in order, as 16-bit words.
TW_YCBCR_AVX512_INLINE __m256i words(__m512i codes) { return _mm512_maskz_cvtepi32_epi16(kAll, codes); }

// Thirty-two or sixteen words to memory: as words shifted left by `shift`, or as bytes.
TW_YCBCR_AVX512_INLINE void storeWords32(std::uint8_t* out, __m512i codes, bool bytes, int shift) {
    if (bytes)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm512_maskz_cvtepi16_epi8(__mmask32(~0u), codes));
    else
        _mm512_storeu_si512(out, _mm512_sll_epi16(codes, _mm_cvtsi32_si128(shift)));
}

TW_YCBCR_AVX512_INLINE void storeWords16(std::uint8_t* out, __m256i codes, bool bytes, int shift) {
    if (bytes)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_maskz_cvtepi16_epi8(kAll, codes));
    else
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_sll_epi16(codes, _mm_cvtsi32_si128(shift)));
}

// `count` (8 or 16) samples from `p` as 32-bit lanes (bytes, or words whose
// 10 bits sit `shift` up); lanes past `count` are 0. Reads only those samples.
TW_YCBCR_AVX512_INLINE __m512i widenSamples(const std::uint8_t* p, int count, bool bytes, int shift) {
    if (bytes) {
        const __m128i raw = count == 16 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(p))
                                        : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        return _mm512_maskz_cvtepu8_epi32(kAll, raw);
    }
    const __m256i raw = count == 16 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))
                                    : _mm256_zextsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    return tenBits(_mm512_maskz_cvtepu16_epi32(kAll, raw), shift);
}

// The Cb and Cr of sixteen pixels whose chroma is halved horizontally: eight
// samples of each from `cb` and `cr` (or eight pairs from `cb` when
// interleaved), each repeated for its two pixels.
TW_YCBCR_AVX512_INLINE void loadHalvedChroma(const std::uint8_t* cb, const std::uint8_t* cr, bool interleaved,
                                             bool bytes, int shift, __m512i& cbOut, __m512i& crOut) {
    if (interleaved) {
        const __m512i pairs = widenSamples(cb, 16, bytes, shift);
        cbOut = permute(_mm512_setr_epi32(0, 0, 2, 2, 4, 4, 6, 6, 8, 8, 10, 10, 12, 12, 14, 14), pairs);
        crOut = permute(_mm512_setr_epi32(1, 1, 3, 3, 5, 5, 7, 7, 9, 9, 11, 11, 13, 13, 15, 15), pairs);
        return;
    }
    const __m512i repeat = _mm512_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7);
    cbOut = permute(repeat, widenSamples(cb, 8, bytes, shift));
    crOut = permute(repeat, widenSamples(cr, 8, bytes, shift));
}

// Sixteen pixels in order as RGBA floats with alpha 1.
TW_YCBCR_AVX512_INLINE void storeRgba(float* p, __m512 r, __m512 g, __m512 b) {
    const __m512 a = splat(1.0f);
    const __m512 t0 = _mm512_maskz_unpacklo_ps(kAll, r, g), t1 = _mm512_maskz_unpackhi_ps(kAll, r, g);
    const __m512 t2 = _mm512_maskz_unpacklo_ps(kAll, b, a), t3 = _mm512_maskz_unpackhi_ps(kAll, b, a);
    // Lane j of u_k is pixel 4j + k.
    const __m512 u0 = _mm512_shuffle_ps(t0, t2, 0x44), u1 = _mm512_shuffle_ps(t0, t2, 0xEE);
    const __m512 u2 = _mm512_shuffle_ps(t1, t3, 0x44), u3 = _mm512_shuffle_ps(t1, t3, 0xEE);
    const __m512 low01 = lanes<0x44>(u0, u1), low23 = lanes<0x44>(u2, u3);
    const __m512 high01 = lanes<0xEE>(u0, u1), high23 = lanes<0xEE>(u2, u3);
    _mm512_storeu_ps(p, lanes<0x88>(low01, low23));
    _mm512_storeu_ps(p + 16, lanes<0xDD>(low01, low23));
    _mm512_storeu_ps(p + 32, lanes<0x88>(high01, high23));
    _mm512_storeu_ps(p + 48, lanes<0xDD>(high01, high23));
}

} // namespace tw::ycbcr::avx512

#endif
