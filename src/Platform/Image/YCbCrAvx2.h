#pragma once

// Eight-lane pieces of the Y'CbCr coders' AVX2 rows. Every function carries
// the avx2 and fma targets itself. The power curve fuses its multiply-adds
// explicitly, as PowerTransfer does where the CPU has FMA; every other product
// and sum rounds on its own, as in the portable code: the files that include
// this are compiled with -ffp-contract=off, so the compiler never fuses one of
// its own accord. With the same order of operations a lane rounds exactly as
// the portable code does and the fast rows write the same codes bit for bit.
// Only call these after the CPU said it has AVX2 and FMA.
#if defined(__x86_64__)
#include <immintrin.h>

#include "Platform/Image/YCbCrPowerTransfer.h"

#include <cstdint>
#include <cstring>

#define TW_YCBCR_AVX2 __attribute__((target("avx2,fma")))
// The per-sample helpers are inlined into the row loops even where GCC judges
// them large: a call would pass every register through memory.
#define TW_YCBCR_AVX2_INLINE __attribute__((target("avx2,fma"), always_inline)) inline

namespace tw::ycbcr::avx2 {

struct Rgb8 {
    __m256 r, g, b;
};

// Eight RGBA pixels as channel registers; the lanes hold pixels 0 2 4 6 1 3 5 7.
TW_YCBCR_AVX2 inline Rgb8 loadRgb(const float* p) {
    const __m256 m0 = _mm256_loadu_ps(p), m1 = _mm256_loadu_ps(p + 8);
    const __m256 m2 = _mm256_loadu_ps(p + 16), m3 = _mm256_loadu_ps(p + 24);
    const __m256 t0 = _mm256_unpacklo_ps(m0, m1), t1 = _mm256_unpackhi_ps(m0, m1);
    const __m256 t2 = _mm256_unpacklo_ps(m2, m3), t3 = _mm256_unpackhi_ps(m2, m3);
    return {_mm256_shuffle_ps(t0, t2, 0x44), _mm256_shuffle_ps(t0, t2, 0xEE), _mm256_shuffle_ps(t1, t3, 0x44)};
}

// Sixteen RGBA pixels split into the even ones (0, 2, ..., 14) and the odd
// ones (1, 3, ..., 15), each in order: lane k of both is chroma block k.
TW_YCBCR_AVX2 inline void loadPairs(const float* p, Rgb8& even, Rgb8& odd) {
    const Rgb8 a = loadRgb(p), b = loadRgb(p + 32);
    even = {_mm256_permute2f128_ps(a.r, b.r, 0x20), _mm256_permute2f128_ps(a.g, b.g, 0x20),
            _mm256_permute2f128_ps(a.b, b.b, 0x20)};
    odd = {_mm256_permute2f128_ps(a.r, b.r, 0x31), _mm256_permute2f128_ps(a.g, b.g, 0x31),
           _mm256_permute2f128_ps(a.b, b.b, 0x31)};
}

// A SegmentTable's lookup over eight lanes, the same arithmetic as its
// operator(). Lanes outside [low, high), NaN among them, come out false in
// `inside` (their value is meaningless; the index is kept in the table).
struct Table8 {
    const float* segments;
    __m256 low, high, inverseStep;
    __m256i last;
};

TW_YCBCR_AVX2 inline Table8 loadTable(const float* segments, float low, float high, float inverseStep, int last) {
    return {segments, _mm256_set1_ps(low), _mm256_set1_ps(high), _mm256_set1_ps(inverseStep), _mm256_set1_epi32(last)};
}

TW_YCBCR_AVX2_INLINE __m256 lookup(const Table8& table, __m256 x, __m256& inside) {
    inside = _mm256_and_ps(_mm256_cmp_ps(x, table.low, _CMP_GE_OQ), _mm256_cmp_ps(x, table.high, _CMP_LT_OQ));
    const __m256 t = _mm256_mul_ps(_mm256_sub_ps(x, table.low), table.inverseStep);
    __m256i i = _mm256_min_epi32(_mm256_cvttps_epi32(t), table.last);
    i = _mm256_max_epi32(i, _mm256_setzero_si256());
    const __m256 fraction = _mm256_sub_ps(t, _mm256_cvtepi32_ps(i));
    // Each segment's (base, slope) pair in one 64-bit fetch: half the
    // gathered elements of two float gathers.
    const auto* pairs = reinterpret_cast<const long long*>(table.segments);
    const __m256 low = _mm256_castsi256_ps(_mm256_i32gather_epi64(pairs, _mm256_castsi256_si128(i), 8));
    const __m256 high = _mm256_castsi256_ps(_mm256_i32gather_epi64(pairs, _mm256_extracti128_si256(i, 1), 8));
    // shuffle_ps works within 128-bit halves (lanes 0 1 4 5 | 2 3 6 7); the permute restores the order.
    const __m256 base = _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(_mm256_shuffle_ps(low, high, 0x88)), 0xD8));
    const __m256 slope = _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(_mm256_shuffle_ps(low, high, 0xDD)), 0xD8));
    return _mm256_add_ps(base, _mm256_mul_ps(slope, fraction));
}

// A fused PowerTransfer over eight lanes, operation for operation its operator().
struct Power8 {
    __m256 split, slope, preScale, preOffset, postOffset, lowOctaves, highOctaves;
    // The lower eight octave factors placed by the float's biased exponent:
    // a permute reads only an index's low three bits, so for lanes known to
    // lie in the lower octaves the exponent picks its factor with no
    // subtraction of the table's first exponent.
    __m256 lowOctavesByExponent;
    __m256 polynomial[PowerTransfer::kDegree + 1];
    __m256i exponentBase;
};

TW_YCBCR_AVX2 inline Power8 loadPower(const PowerTransfer& curve) {
    Power8 r;
    r.split = _mm256_set1_ps(curve.split);
    r.slope = _mm256_set1_ps(curve.slope);
    r.preScale = _mm256_set1_ps(curve.preScale);
    r.preOffset = _mm256_set1_ps(curve.preOffset);
    r.postOffset = _mm256_set1_ps(curve.postOffset);
    r.lowOctaves = _mm256_loadu_ps(curve.octaves.data());
    r.highOctaves = _mm256_loadu_ps(curve.octaves.data() + 8);
    for (std::size_t k = 0; k < curve.polynomial.size(); ++k) r.polynomial[k] = _mm256_set1_ps(curve.polynomial[k]);
    r.exponentBase = _mm256_set1_epi32(127 + curve.minExponent);
    alignas(32) float byExponent[8];
    for (int k = 0; k < 8; ++k) byExponent[(k + 127 + curve.minExponent) & 7] = curve.octaves[static_cast<std::size_t>(k)];
    r.lowOctavesByExponent = _mm256_load_ps(byExponent);
    return r;
}

// PowerTransfer::mantissaPower over eight lanes.
TW_YCBCR_AVX2_INLINE __m256 mantissaPower(const Power8& r, __m256 u) {
    constexpr int degree = PowerTransfer::kDegree;
    const __m256 u2 = _mm256_mul_ps(u, u);
    __m256 even = r.polynomial[0], odd = r.polynomial[1];
    // Unrolled, so the coefficients stay in registers and the lanes' chains overlap.
#pragma GCC unroll 4
    for (int k = 2; k + 1 < degree + 1; k += 2) {
        even = _mm256_fmadd_ps(even, u2, r.polynomial[k]);
        odd = _mm256_fmadd_ps(odd, u2, r.polynomial[k + 1]);
    }
    even = _mm256_fmadd_ps(even, u2, r.polynomial[degree]);
    return _mm256_fmadd_ps(odd, u, even);
}

// The curve itself, operation for operation PowerTransfer::operator().
// `Checked`: lanes past the octave table (NaN and infinities too) are taken out
// of the lane mask `answered`, which a caller running several curves a group
// reads once. Unchecked, for lanes known to lie below PowerTransfer::lowOctavesLimit(),
// the octave factor comes from the table's lower half alone (one permute and
// no blend): the same floats, for less work. `ScalesInput`: as
// PowerTransfer::scalesInput(); without it the multiply and add by 1 and 0 are
// left out, which gives the same floats.
// `Signed`: x may carry a sign bit; without it every lane is +0 or above,
// so |x| is x and no sign is put back, which gives the same floats.
template <bool Checked, bool ScalesInput, bool Signed = true>
TW_YCBCR_AVX2_INLINE __m256 powerMasked(const Power8& r, __m256 x, __m256& answered) {
    const __m256 signMask = _mm256_set1_ps(-0.0f);
    const __m256 sign = Signed ? _mm256_and_ps(x, signMask) : _mm256_setzero_ps();
    const __m256 a = Signed ? _mm256_andnot_ps(signMask, x) : x;
    const __m256 yf = ScalesInput ? _mm256_fmadd_ps(a, r.preScale, r.preOffset) : a;
    const __m256i y = _mm256_castps_si256(yf);
    const __m256 m = _mm256_castsi256_ps(
        _mm256_or_si256(_mm256_and_si256(y, _mm256_set1_epi32(0x007FFFFF)), _mm256_set1_epi32(0x3F800000)));
    const __m256 p = mantissaPower(r, _mm256_sub_ps(m, _mm256_set1_ps(1.5f)));
    __m256 scale;
    __m256i octave;
    if constexpr (Checked) {
        octave = _mm256_sub_epi32(_mm256_srli_epi32(y, 23), r.exponentBase);
        const __m256i index = _mm256_and_si256(octave, _mm256_set1_epi32(15));
        const __m256 upperHalf = _mm256_castsi256_ps(_mm256_slli_epi32(index, 28));
        scale = _mm256_blendv_ps(_mm256_permutevar8x32_ps(r.lowOctaves, index),
                                 _mm256_permutevar8x32_ps(r.highOctaves, index), upperHalf);
    } else {
        scale = _mm256_permutevar8x32_ps(r.lowOctavesByExponent, _mm256_srli_epi32(y, 23));
    }
    const __m256 powered = _mm256_fmadd_ps(scale, p, r.postOffset);
    const __m256 below = _mm256_cmp_ps(a, r.split, _CMP_LT_OQ);
    if constexpr (Checked) {
        // 0 <= octave < 16 exactly when masking it to four bits leaves it as it is.
        const __m256i inTable = _mm256_cmpeq_epi32(_mm256_and_si256(octave, _mm256_set1_epi32(15)), octave);
        answered = _mm256_and_ps(answered, _mm256_or_ps(below, _mm256_castsi256_ps(inTable)));
    }
    const __m256 v = _mm256_blendv_ps(powered, _mm256_mul_ps(a, r.slope), below);
    return Signed ? _mm256_or_ps(v, sign) : v;
}

// The same with the lanes not answered (bit i for lane i) added to `fix`.
template <bool Checked, bool ScalesInput, bool Signed = true>
TW_YCBCR_AVX2_INLINE __m256 powerLanes(const Power8& r, __m256 x, int& fix) {
    __m256 answered = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
    const __m256 v = powerMasked<Checked, ScalesInput, Signed>(r, x, answered);
    if constexpr (Checked) fix |= ~_mm256_movemask_ps(answered) & 0xFF;
    return v;
}

template <bool ScalesInput = true>
TW_YCBCR_AVX2_INLINE __m256 power(const Power8& r, __m256 x, int& fix) {
    return powerLanes<true, ScalesInput>(r, x, fix);
}

template <bool ScalesInput = true>
TW_YCBCR_AVX2_INLINE __m256 powerInLowOctaves(const Power8& r, __m256 x) {
    int none = 0;
    return powerLanes<false, ScalesInput>(r, x, none);
}

// For lanes known to be +0 or above as well.
template <bool ScalesInput = true>
TW_YCBCR_AVX2_INLINE __m256 powerOfUnsignedInLowOctaves(const Power8& r, __m256 x) {
    int none = 0;
    return powerLanes<false, ScalesInput, false>(r, x, none);
}

// Whether every lane of the three is +0 or above and at most `highest`, a
// finite float that is +0 or above: as unsigned integers their bits keep
// that order, and every negative float (-0 too), NaN and +infinity lie above it.
TW_YCBCR_AVX2_INLINE bool allUnsignedAtMost(__m256i highest, __m256 r, __m256 g, __m256 b) {
    const __m256i most = _mm256_max_epu32(_mm256_max_epu32(_mm256_castps_si256(r), _mm256_castps_si256(g)),
                                          _mm256_castps_si256(b));
    return _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_max_epu32(most, highest), highest))) ==
           0xFF;
}

// Whether every lane of the three lies below `limit` in magnitude (NaN does not).
TW_YCBCR_AVX2_INLINE bool allBelow(__m256 limit, __m256 r, __m256 g, __m256 b) {
    const __m256 signMask = _mm256_set1_ps(-0.0f);
    const __m256 inR = _mm256_cmp_ps(_mm256_andnot_ps(signMask, r), limit, _CMP_LT_OQ);
    const __m256 inG = _mm256_cmp_ps(_mm256_andnot_ps(signMask, g), limit, _CMP_LT_OQ);
    const __m256 inB = _mm256_cmp_ps(_mm256_andnot_ps(signMask, b), limit, _CMP_LT_OQ);
    return _mm256_movemask_ps(_mm256_and_ps(_mm256_and_ps(inR, inG), inB)) == 0xFF;
}

// Linear RGB through a 3 x 3 matrix of doubles, as color::Matrix3::apply:
// each row summed left to right in double, then rounded to float.
struct Matrix8 {
    __m256d m[9];
};

TW_YCBCR_AVX2 inline Matrix8 loadMatrix(const double* m) {
    Matrix8 r;
    for (int k = 0; k < 9; ++k) r.m[k] = _mm256_set1_pd(m[k]);
    return r;
}

TW_YCBCR_AVX2 inline __m128 matrixRow(const Matrix8& matrix, int row, __m256d r, __m256d g, __m256d b) {
    const __m256d sum = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(matrix.m[3 * row], r), _mm256_mul_pd(matrix.m[3 * row + 1], g)),
                                      _mm256_mul_pd(matrix.m[3 * row + 2], b));
    return _mm256_cvtpd_ps(sum);
}

TW_YCBCR_AVX2 inline Rgb8 apply(const Matrix8& matrix, const Rgb8& v) {
    Rgb8 out;
    __m128 halves[3][2];
    for (int half = 0; half < 2; ++half) {
        const __m128 r = half ? _mm256_extractf128_ps(v.r, 1) : _mm256_castps256_ps128(v.r);
        const __m128 g = half ? _mm256_extractf128_ps(v.g, 1) : _mm256_castps256_ps128(v.g);
        const __m128 b = half ? _mm256_extractf128_ps(v.b, 1) : _mm256_castps256_ps128(v.b);
        const __m256d rd = _mm256_cvtps_pd(r), gd = _mm256_cvtps_pd(g), bd = _mm256_cvtps_pd(b);
        for (int row = 0; row < 3; ++row) halves[row][half] = matrixRow(matrix, row, rd, gd, bd);
    }
    out.r = _mm256_set_m128(halves[0][1], halves[0][0]);
    out.g = _mm256_set_m128(halves[1][1], halves[1][0]);
    out.b = _mm256_set_m128(halves[2][1], halves[2][0]);
    return out;
}

// The portable quantiser lane by lane: normalised × scale + offset, 0 for
// anything not above 0 (NaN too), maxCode from maxCode up, else rounded half
// up. Clamped first, then rounded: 0 and maxCode round to themselves (maxCode
// + 0.5 is exact), and max_ps answers its second operand, 0, for NaN, so no
// compare and no blend are needed for the same codes.
TW_YCBCR_AVX2 inline __m256i quantise(__m256 normalised, __m256 offset, __m256 scale, __m256 maxCode) {
    const __m256 code = _mm256_add_ps(_mm256_mul_ps(normalised, scale), offset);
    const __m256 clamped = _mm256_min_ps(_mm256_max_ps(code, _mm256_setzero_ps()), maxCode);
    return _mm256_cvttps_epi32(_mm256_add_ps(clamped, _mm256_set1_ps(0.5f)));
}

// Sixteen codes interleaved as a0 b0 a1 b1 ... a7 b7, as 16-bit words.
TW_YCBCR_AVX2 inline __m256i interleaveWords(__m256i a, __m256i b) {
    // packus keeps each 128-bit half apart: a0..a3 b0..b3 | a4..a7 b4..b7.
    const __m256i packed = _mm256_packus_epi32(a, b);
    const __m256i order = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15,
                                           0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    return _mm256_shuffle_epi8(packed, order);
}

// Eight codes in order, as 16-bit words in the low half.
TW_YCBCR_AVX2 inline __m128i words(__m256i codes) {
    return _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi32(codes, codes), 0x08));
}

// Sixteen words (codes up to 1023) to memory: as words shifted left by
// `shift`, or as bytes.
TW_YCBCR_AVX2 inline void storeWords16(std::uint8_t* out, __m256i codes, bool bytes, int shift) {
    if (bytes) {
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(codes, codes), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
    } else {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_sll_epi16(codes, _mm_cvtsi32_si128(shift)));
    }
}

TW_YCBCR_AVX2 inline void storeWords8(std::uint8_t* out, __m128i codes, bool bytes, int shift) {
    if (bytes)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(codes, codes));
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_sll_epi16(codes, _mm_cvtsi32_si128(shift)));
}

// Eight Y' samples from `row` (bytes, or words whose 10 bits sit `shift` up).
TW_YCBCR_AVX2 inline __m256i loadLuma(const std::uint8_t* row, bool bytes, int shift) {
    if (bytes) return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row)));
    const __m256i words = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)));
    return _mm256_and_si256(_mm256_srl_epi32(words, _mm_cvtsi32_si128(shift)), _mm256_set1_epi32(1023));
}

// `count` (4 or 8) samples from `p` as 32-bit lanes (bytes, or words whose 10
// bits sit `shift` up); lanes past `count` are 0.
TW_YCBCR_AVX2 inline __m256i widenSamples(const std::uint8_t* p, int count, bool bytes, int shift) {
    if (bytes) {
        int four = 0;
        if (count == 4) std::memcpy(&four, p, 4);
        const __m128i raw = count == 8 ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)) : _mm_cvtsi32_si128(four);
        return _mm256_cvtepu8_epi32(raw);
    }
    const __m128i raw = count == 8 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(p))
                                   : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    const __m256i words = _mm256_cvtepu16_epi32(raw);
    return _mm256_and_si256(_mm256_srl_epi32(words, _mm_cvtsi32_si128(shift)), _mm256_set1_epi32(1023));
}

// The Cb and Cr of eight pixels whose chroma is halved horizontally: four
// samples of each from `cb` and `cr` (or four pairs from `cb` when
// interleaved), each repeated for its two pixels.
TW_YCBCR_AVX2 inline void loadHalvedChroma(const std::uint8_t* cb, const std::uint8_t* cr, bool interleaved,
                                           bool bytes, int shift, __m256i& cbOut, __m256i& crOut) {
    if (interleaved) {
        const __m256i pairs = widenSamples(cb, 8, bytes, shift);
        cbOut = _mm256_permutevar8x32_epi32(pairs, _mm256_setr_epi32(0, 0, 2, 2, 4, 4, 6, 6));
        crOut = _mm256_permutevar8x32_epi32(pairs, _mm256_setr_epi32(1, 1, 3, 3, 5, 5, 7, 7));
        return;
    }
    const __m256i repeat = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
    cbOut = _mm256_permutevar8x32_epi32(widenSamples(cb, 4, bytes, shift), repeat);
    crOut = _mm256_permutevar8x32_epi32(widenSamples(cr, 4, bytes, shift), repeat);
}

// Eight pixels in order as RGBA floats with alpha 1.
TW_YCBCR_AVX2 inline void storeRgba(float* p, __m256 r, __m256 g, __m256 b) {
    const __m256 a = _mm256_set1_ps(1.0f);
    const __m256 t0 = _mm256_unpacklo_ps(r, g), t1 = _mm256_unpackhi_ps(r, g);
    const __m256 t2 = _mm256_unpacklo_ps(b, a), t3 = _mm256_unpackhi_ps(b, a);
    const __m256 u0 = _mm256_shuffle_ps(t0, t2, 0x44), u1 = _mm256_shuffle_ps(t0, t2, 0xEE);
    const __m256 u2 = _mm256_shuffle_ps(t1, t3, 0x44), u3 = _mm256_shuffle_ps(t1, t3, 0xEE);
    _mm256_storeu_ps(p, _mm256_permute2f128_ps(u0, u1, 0x20));
    _mm256_storeu_ps(p + 8, _mm256_permute2f128_ps(u2, u3, 0x20));
    _mm256_storeu_ps(p + 16, _mm256_permute2f128_ps(u0, u1, 0x31));
    _mm256_storeu_ps(p + 24, _mm256_permute2f128_ps(u2, u3, 0x31));
}

} // namespace tw::ycbcr::avx2

#endif
