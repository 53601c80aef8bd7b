#pragma once

// The AVX-512 instructions the Y'CbCr coders' sixteen-lane rows use
// (YCbCrAvx512.h, YCbCrEncoder.cpp, YCbCrDecoder.cpp), the colour cube's
// (ColorCubeKernelAvx2.cpp, under TW_CUBE_EMULATE_AVX512) and the point
// builtins' (PointBuiltins.cpp, under TW_POINT_EMULATE_AVX512), emulated on AVX2 and
// FMA, so that the very source of those rows runs and is compared with the
// portable rows on machines without AVX-512. YCbCrAvx512.h includes this in
// place of the real instructions when TW_YCBCR_EMULATE_AVX512 is defined, which
// only the test program tests_platform_image_avx512_emulated does.
//
// A 512-bit register is two 256-bit halves (lanes 0-7 and 8-15) and a mask an
// integer whose bit i is lane i. An operation that works lane by lane runs as
// the same AVX2 or FMA instruction on each half, so every lane rounds, saturates
// and treats NaN, infinities and out-of-range conversions exactly as the 512-bit
// instruction does. An operation that moves values between lanes or changes
// their width is a plain loop over the lanes, per 128-bit lane where the
// instruction works per lane. A zero-masked form clears the lanes whose mask
// bit is clear. Rounding arguments must be the current direction, the only
// one the rows use.
//
// GCC turns a vector multiply followed by an add into one fused multiply-add
// unless contraction is off; the files that include this are compiled with
// -ffp-contract=off, as the library compiles them, so each emulated product and
// sum rounds on its own, as the 512-bit instructions with a rounding argument do.
#include <immintrin.h>

#include "Platform/Image/CpuFeatures.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#define TW_AVX512_EMULATION_INLINE __attribute__((target("avx2,fma"), always_inline)) inline

namespace tw::avx512emulation {

struct Float512 {
    __m256 lo, hi;
};

struct Int512 {
    __m256i lo, hi;
};

struct Double512 {
    __m256d lo, hi;
};

using Mask16 = std::uint16_t;
using Mask8 = std::uint8_t;

// Emulated 512-bit loads this process made: a test checks with it that the
// coders' AVX-512 rows really ran, not their AVX2 rows in their place.
inline std::atomic<unsigned long> loads{0};

TW_AVX512_EMULATION_INLINE void countLoad() { loads.fetch_add(1, std::memory_order_relaxed); }

template <int Rounding>
TW_AVX512_EMULATION_INLINE void requireCurrentDirection() {
    static_assert(Rounding == _MM_FROUND_CUR_DIRECTION, "only the current rounding direction is emulated");
}

// All ones in the 32-bit lanes of a half whose mask bit (of the low eight) is set.
TW_AVX512_EMULATION_INLINE __m256i laneMask(unsigned bits) {
    const __m256i bit = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    return _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(static_cast<int>(bits & 0xFF)), bit), bit);
}

// The same for the four 64-bit lanes of a half (the low four bits).
TW_AVX512_EMULATION_INLINE __m256i laneMask64(unsigned bits) {
    const __m256i bit = _mm256_setr_epi64x(1, 2, 4, 8);
    return _mm256_cmpeq_epi64(_mm256_and_si256(_mm256_set1_epi64x(bits & 0xF), bit), bit);
}

TW_AVX512_EMULATION_INLINE Float512 zeroMasked(Mask16 k, Float512 v) {
    return {_mm256_and_ps(v.lo, _mm256_castsi256_ps(laneMask(k))), _mm256_and_ps(v.hi, _mm256_castsi256_ps(laneMask(k >> 8)))};
}

TW_AVX512_EMULATION_INLINE Int512 zeroMasked(Mask16 k, Int512 v) {
    return {_mm256_and_si256(v.lo, laneMask(k)), _mm256_and_si256(v.hi, laneMask(k >> 8))};
}

TW_AVX512_EMULATION_INLINE Double512 zeroMasked(Mask8 k, Double512 v) {
    return {_mm256_and_pd(v.lo, _mm256_castsi256_pd(laneMask64(k))),
            _mm256_and_pd(v.hi, _mm256_castsi256_pd(laneMask64(k >> 4)))};
}

TW_AVX512_EMULATION_INLINE __m256 zeroMasked(Mask8 k, __m256 v) { return _mm256_and_ps(v, _mm256_castsi256_ps(laneMask(k))); }

// A register's lanes as an array, and back, for the lane-moving operations.
template <typename T, typename V>
TW_AVX512_EMULATION_INLINE std::array<T, sizeof(V) / sizeof(T)> elements(const V& v) {
    std::array<T, sizeof(V) / sizeof(T)> a;
    std::memcpy(a.data(), &v, sizeof(V));
    return a;
}

template <typename V, typename T, std::size_t N>
TW_AVX512_EMULATION_INLINE V fromElements(const std::array<T, N>& a) {
    static_assert(sizeof(V) == N * sizeof(T));
    V v;
    std::memcpy(&v, a.data(), sizeof(V));
    return v;
}

template <typename T, std::size_t N>
TW_AVX512_EMULATION_INLINE void clearUnselected(std::array<T, N>& a, std::uint32_t k) {
    for (std::size_t i = 0; i < N; ++i)
        if (!((k >> i) & 1u)) a[i] = T{};
}

// Setting, loading and storing.

TW_AVX512_EMULATION_INLINE Float512 setzero_ps() { return {_mm256_setzero_ps(), _mm256_setzero_ps()}; }
TW_AVX512_EMULATION_INLINE Float512 set1_ps(float v) { return {_mm256_set1_ps(v), _mm256_set1_ps(v)}; }
TW_AVX512_EMULATION_INLINE Double512 set1_pd(double v) { return {_mm256_set1_pd(v), _mm256_set1_pd(v)}; }
TW_AVX512_EMULATION_INLINE Int512 set1_epi32(int v) { return {_mm256_set1_epi32(v), _mm256_set1_epi32(v)}; }
TW_AVX512_EMULATION_INLINE Int512 setr_epi32(int e0, int e1, int e2, int e3, int e4, int e5, int e6, int e7, int e8,
                                             int e9, int e10, int e11, int e12, int e13, int e14, int e15) {
    return {_mm256_setr_epi32(e0, e1, e2, e3, e4, e5, e6, e7), _mm256_setr_epi32(e8, e9, e10, e11, e12, e13, e14, e15)};
}

// The aligned forms fault on an address off a 64-byte boundary; so does the emulation.
TW_AVX512_EMULATION_INLINE void requireAligned(const void* p) {
    if (reinterpret_cast<std::uintptr_t>(p) % 64 != 0) std::abort();
}

TW_AVX512_EMULATION_INLINE Float512 loadu_ps(const void* p) {
    countLoad();
    const auto* f = static_cast<const float*>(p);
    return {_mm256_loadu_ps(f), _mm256_loadu_ps(f + 8)};
}

TW_AVX512_EMULATION_INLINE Float512 load_ps(const void* p) {
    requireAligned(p);
    return loadu_ps(p);
}

TW_AVX512_EMULATION_INLINE void storeu_ps(void* p, Float512 v) {
    auto* f = static_cast<float*>(p);
    _mm256_storeu_ps(f, v.lo);
    _mm256_storeu_ps(f + 8, v.hi);
}

TW_AVX512_EMULATION_INLINE void store_ps(void* p, Float512 v) {
    requireAligned(p);
    storeu_ps(p, v);
}

TW_AVX512_EMULATION_INLINE void storeu_si512(void* p, Int512 v) {
    auto* i = static_cast<__m256i*>(p);
    _mm256_storeu_si256(i, v.lo);
    _mm256_storeu_si256(i + 1, v.hi);
}

TW_AVX512_EMULATION_INLINE void store_si512(void* p, Int512 v) {
    requireAligned(p);
    storeu_si512(p, v);
}

// Lane by lane: the same instruction on each half.

template <int R>
TW_AVX512_EMULATION_INLINE Float512 maskz_mul_round_ps(Mask16 k, Float512 a, Float512 b) {
    requireCurrentDirection<R>();
    return zeroMasked(k, {_mm256_mul_ps(a.lo, b.lo), _mm256_mul_ps(a.hi, b.hi)});
}

template <int R>
TW_AVX512_EMULATION_INLINE Float512 maskz_add_round_ps(Mask16 k, Float512 a, Float512 b) {
    requireCurrentDirection<R>();
    return zeroMasked(k, {_mm256_add_ps(a.lo, b.lo), _mm256_add_ps(a.hi, b.hi)});
}

template <int R>
TW_AVX512_EMULATION_INLINE Float512 maskz_sub_round_ps(Mask16 k, Float512 a, Float512 b) {
    requireCurrentDirection<R>();
    return zeroMasked(k, {_mm256_sub_ps(a.lo, b.lo), _mm256_sub_ps(a.hi, b.hi)});
}

template <int R>
TW_AVX512_EMULATION_INLINE Float512 maskz_fmadd_round_ps(Mask16 k, Float512 a, Float512 b, Float512 c) {
    requireCurrentDirection<R>();
    return zeroMasked(k, {_mm256_fmadd_ps(a.lo, b.lo, c.lo), _mm256_fmadd_ps(a.hi, b.hi, c.hi)});
}

template <int R>
TW_AVX512_EMULATION_INLINE Double512 maskz_mul_round_pd(Mask8 k, Double512 a, Double512 b) {
    requireCurrentDirection<R>();
    return zeroMasked(k, Double512{_mm256_mul_pd(a.lo, b.lo), _mm256_mul_pd(a.hi, b.hi)});
}

template <int R>
TW_AVX512_EMULATION_INLINE Double512 maskz_add_round_pd(Mask8 k, Double512 a, Double512 b) {
    requireCurrentDirection<R>();
    return zeroMasked(k, Double512{_mm256_add_pd(a.lo, b.lo), _mm256_add_pd(a.hi, b.hi)});
}

TW_AVX512_EMULATION_INLINE Float512 maskz_cvtepi32_ps(Mask16 k, Int512 v) {
    return zeroMasked(k, {_mm256_cvtepi32_ps(v.lo), _mm256_cvtepi32_ps(v.hi)});
}

TW_AVX512_EMULATION_INLINE Int512 maskz_cvttps_epi32(Mask16 k, Float512 v) {
    return zeroMasked(k, {_mm256_cvttps_epi32(v.lo), _mm256_cvttps_epi32(v.hi)});
}

// Eight doubles to eight floats, and back: four lanes per instruction.
TW_AVX512_EMULATION_INLINE __m256 maskz_cvtpd_ps(Mask8 k, Double512 v) {
    return zeroMasked(k, _mm256_set_m128(_mm256_cvtpd_ps(v.hi), _mm256_cvtpd_ps(v.lo)));
}

TW_AVX512_EMULATION_INLINE Double512 maskz_cvtps_pd(Mask8 k, __m256 v) {
    return zeroMasked(k, Double512{_mm256_cvtps_pd(_mm256_castps256_ps128(v)), _mm256_cvtps_pd(_mm256_extractf128_ps(v, 1))});
}

TW_AVX512_EMULATION_INLINE Float512 and_ps(Float512 a, Float512 b) { return {_mm256_and_ps(a.lo, b.lo), _mm256_and_ps(a.hi, b.hi)}; }
TW_AVX512_EMULATION_INLINE Float512 or_ps(Float512 a, Float512 b) { return {_mm256_or_ps(a.lo, b.lo), _mm256_or_ps(a.hi, b.hi)}; }
// ~a & b.
TW_AVX512_EMULATION_INLINE Float512 andnot_ps(Float512 a, Float512 b) {
    return {_mm256_andnot_ps(a.lo, b.lo), _mm256_andnot_ps(a.hi, b.hi)};
}
TW_AVX512_EMULATION_INLINE Int512 and_si512(Int512 a, Int512 b) {
    return {_mm256_and_si256(a.lo, b.lo), _mm256_and_si256(a.hi, b.hi)};
}
TW_AVX512_EMULATION_INLINE Int512 or_si512(Int512 a, Int512 b) { return {_mm256_or_si256(a.lo, b.lo), _mm256_or_si256(a.hi, b.hi)}; }
TW_AVX512_EMULATION_INLINE Int512 sub_epi32(Int512 a, Int512 b) {
    return {_mm256_sub_epi32(a.lo, b.lo), _mm256_sub_epi32(a.hi, b.hi)};
}

TW_AVX512_EMULATION_INLINE Int512 castps_si512(Float512 v) { return {_mm256_castps_si256(v.lo), _mm256_castps_si256(v.hi)}; }
TW_AVX512_EMULATION_INLINE Float512 castsi512_ps(Int512 v) { return {_mm256_castsi256_ps(v.lo), _mm256_castsi256_ps(v.hi)}; }

// Shifts by the count's low 64 bits, or by an immediate; past 31 (15) every bit goes.
TW_AVX512_EMULATION_INLINE Int512 maskz_srl_epi32(Mask16 k, Int512 v, __m128i count) {
    return zeroMasked(k, {_mm256_srl_epi32(v.lo, count), _mm256_srl_epi32(v.hi, count)});
}

template <unsigned Count>
TW_AVX512_EMULATION_INLINE Int512 maskz_srli_epi32(Mask16 k, Int512 v) {
    return zeroMasked(k, {_mm256_srli_epi32(v.lo, Count), _mm256_srli_epi32(v.hi, Count)});
}

TW_AVX512_EMULATION_INLINE Int512 sll_epi16(Int512 v, __m128i count) {
    return {_mm256_sll_epi16(v.lo, count), _mm256_sll_epi16(v.hi, count)};
}

// Compares into masks: bit i for lane i.
template <int Predicate>
TW_AVX512_EMULATION_INLINE Mask16 cmp_ps_mask(Float512 a, Float512 b) {
    const int lo = _mm256_movemask_ps(_mm256_cmp_ps(a.lo, b.lo, Predicate));
    const int hi = _mm256_movemask_ps(_mm256_cmp_ps(a.hi, b.hi, Predicate));
    return static_cast<Mask16>(lo | hi << 8);
}

TW_AVX512_EMULATION_INLINE Mask16 cmpgt_epi32_mask(Int512 a, Int512 b) {
    const int lo = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(a.lo, b.lo)));
    const int hi = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(a.hi, b.hi)));
    return static_cast<Mask16>(lo | hi << 8);
}

// Blends by mask: lanes whose bit is set from `b` (or `v`).
TW_AVX512_EMULATION_INLINE Float512 mask_blend_ps(Mask16 k, Float512 a, Float512 b) {
    return {_mm256_blendv_ps(a.lo, b.lo, _mm256_castsi256_ps(laneMask(k))),
            _mm256_blendv_ps(a.hi, b.hi, _mm256_castsi256_ps(laneMask(k >> 8)))};
}

TW_AVX512_EMULATION_INLINE Int512 mask_mov_epi32(Int512 src, Mask16 k, Int512 v) {
    return {_mm256_blendv_epi8(src.lo, v.lo, laneMask(k)), _mm256_blendv_epi8(src.hi, v.hi, laneMask(k >> 8))};
}

TW_AVX512_EMULATION_INLINE Int512 maskz_mov_epi32(Mask16 k, Int512 v) { return zeroMasked(k, v); }

// Across lanes: loops over the elements.

// Lane i takes lane index[i] (its low four bits) of `v`.
template <typename V>
TW_AVX512_EMULATION_INLINE V permutexvar(Mask16 k, Int512 index, V v) {
    const auto i = elements<std::uint32_t>(index);
    const auto a = elements<std::uint32_t>(v);
    std::array<std::uint32_t, 16> r;
    for (std::size_t j = 0; j < 16; ++j) r[j] = a[i[j] & 15];
    clearUnselected(r, k);
    return fromElements<V>(r);
}

TW_AVX512_EMULATION_INLINE Int512 maskz_permutexvar_epi32(Mask16 k, Int512 index, Int512 v) { return permutexvar(k, index, v); }
TW_AVX512_EMULATION_INLINE Float512 maskz_permutexvar_ps(Mask16 k, Int512 index, Float512 v) { return permutexvar(k, index, v); }

// Lane i takes lane index[i] & 15 of `a`, or of `b` where bit 4 of index[i] is set.
TW_AVX512_EMULATION_INLINE Float512 permutex2var_ps(Float512 a, Int512 index, Float512 b) {
    const auto i = elements<std::uint32_t>(index);
    const auto x = elements<float>(a), y = elements<float>(b);
    std::array<float, 16> r;
    for (std::size_t j = 0; j < 16; ++j) r[j] = (i[j] & 16) ? y[i[j] & 15] : x[i[j] & 15];
    return fromElements<Float512>(r);
}

// 128-bit lanes 0 and 1 from `a` and 2 and 3 from `b`, each chosen by two bits of Imm.
template <int Imm>
TW_AVX512_EMULATION_INLINE Float512 maskz_shuffle_f32x4(Mask16 k, Float512 a, Float512 b) {
    const auto x = elements<float>(a), y = elements<float>(b);
    std::array<float, 16> r;
    for (std::size_t lane = 0; lane < 4; ++lane) {
        const auto& from = lane < 2 ? x : y;
        const std::size_t source = (static_cast<unsigned>(Imm) >> (2 * lane)) & 3;
        for (std::size_t j = 0; j < 4; ++j) r[4 * lane + j] = from[4 * source + j];
    }
    clearUnselected(r, k);
    return fromElements<Float512>(r);
}

// Per 128-bit lane: two elements of `a` then two of `b`, each chosen by two bits of Imm.
template <int Imm>
TW_AVX512_EMULATION_INLINE Float512 shuffle_ps(Float512 a, Float512 b) {
    const auto x = elements<float>(a), y = elements<float>(b);
    std::array<float, 16> r;
    for (std::size_t lane = 0; lane < 16; lane += 4)
        for (std::size_t j = 0; j < 4; ++j) {
            const std::size_t source = (static_cast<unsigned>(Imm) >> (2 * j)) & 3;
            r[lane + j] = (j < 2 ? x : y)[lane + source];
        }
    return fromElements<Float512>(r);
}

// Per 128-bit lane: its low (or high) two elements of `a` and `b`, interleaved.
TW_AVX512_EMULATION_INLINE Float512 unpack(Mask16 k, Float512 a, Float512 b, std::size_t first) {
    const auto x = elements<float>(a), y = elements<float>(b);
    std::array<float, 16> r;
    for (std::size_t lane = 0; lane < 16; lane += 4)
        for (std::size_t j = 0; j < 2; ++j) {
            r[lane + 2 * j] = x[lane + first + j];
            r[lane + 2 * j + 1] = y[lane + first + j];
        }
    clearUnselected(r, k);
    return fromElements<Float512>(r);
}

TW_AVX512_EMULATION_INLINE Float512 maskz_unpacklo_ps(Mask16 k, Float512 a, Float512 b) { return unpack(k, a, b, 0); }
TW_AVX512_EMULATION_INLINE Float512 maskz_unpackhi_ps(Mask16 k, Float512 a, Float512 b) { return unpack(k, a, b, 2); }

// Per 128-bit lane: byte i takes byte index[i] & 15 of the same lane of `v`,
// or 0 where bit 7 of index[i] is set.
TW_AVX512_EMULATION_INLINE Int512 shuffle_epi8(Int512 v, Int512 index) {
    const auto a = elements<std::uint8_t>(v), i = elements<std::uint8_t>(index);
    std::array<std::uint8_t, 64> r;
    for (std::size_t j = 0; j < 64; ++j) r[j] = (i[j] & 0x80) ? 0 : a[(j & ~std::size_t(15)) + (i[j] & 15)];
    return fromElements<Int512>(r);
}

// Per 128-bit lane: the four signed 32-bit values of `a`, then of `b`, as
// unsigned 16-bit words, saturated.
TW_AVX512_EMULATION_INLINE Int512 packus_epi32(Int512 a, Int512 b) {
    const auto x = elements<std::int32_t>(a), y = elements<std::int32_t>(b);
    const auto saturate = [](std::int32_t v) { return static_cast<std::uint16_t>(v < 0 ? 0 : v > 0xFFFF ? 0xFFFF : v); };
    std::array<std::uint16_t, 32> r;
    for (std::size_t lane = 0; lane < 4; ++lane)
        for (std::size_t j = 0; j < 4; ++j) {
            r[8 * lane + j] = saturate(x[4 * lane + j]);
            r[8 * lane + 4 + j] = saturate(y[4 * lane + j]);
        }
    return fromElements<Int512>(r);
}

// The 128 bits in each 128-bit lane.
TW_AVX512_EMULATION_INLINE Int512 maskz_broadcast_i32x4(Mask16 k, __m128i v) {
    const auto a = elements<std::uint32_t>(v);
    std::array<std::uint32_t, 16> r;
    for (std::size_t j = 0; j < 16; ++j) r[j] = a[j & 3];
    clearUnselected(r, k);
    return fromElements<Int512>(r);
}

// Half `Imm & 1` of the register (lanes 0-7 or 8-15), or the register with it replaced.
template <int Imm>
TW_AVX512_EMULATION_INLINE __m256 maskz_extractf32x8_ps(Mask8 k, Float512 v) {
    const auto a = elements<float>(v);
    std::array<float, 8> r;
    for (std::size_t j = 0; j < 8; ++j) r[j] = a[8 * (Imm & 1) + j];
    clearUnselected(r, k);
    return fromElements<__m256>(r);
}

template <int Imm>
TW_AVX512_EMULATION_INLINE Float512 maskz_insertf32x8(Mask16 k, Float512 v, __m256 half) {
    auto r = elements<float>(v);
    const auto h = elements<float>(half);
    for (std::size_t j = 0; j < 8; ++j) r[8 * (Imm & 1) + j] = h[j];
    clearUnselected(r, k);
    return fromElements<Float512>(r);
}

// Widening, with zeros above: the first sixteen bytes or words.
TW_AVX512_EMULATION_INLINE Int512 maskz_cvtepu8_epi32(Mask16 k, __m128i v) {
    const auto a = elements<std::uint8_t>(v);
    std::array<std::uint32_t, 16> r;
    for (std::size_t j = 0; j < 16; ++j) r[j] = a[j];
    clearUnselected(r, k);
    return fromElements<Int512>(r);
}

TW_AVX512_EMULATION_INLINE Int512 maskz_cvtepu16_epi32(Mask16 k, __m256i v) {
    const auto a = elements<std::uint16_t>(v);
    std::array<std::uint32_t, 16> r;
    for (std::size_t j = 0; j < 16; ++j) r[j] = a[j];
    clearUnselected(r, k);
    return fromElements<Int512>(r);
}

// Narrowing by truncation: each element's low bits.
template <typename To, typename Result, typename From, typename V>
TW_AVX512_EMULATION_INLINE Result truncateEach(std::uint32_t k, V v) {
    const auto a = elements<From>(v);
    std::array<To, sizeof(V) / sizeof(From)> r;
    for (std::size_t j = 0; j < a.size(); ++j) r[j] = static_cast<To>(a[j]);
    clearUnselected(r, k);
    return fromElements<Result>(r);
}

TW_AVX512_EMULATION_INLINE __m256i maskz_cvtepi32_epi16(Mask16 k, Int512 v) {
    return truncateEach<std::uint16_t, __m256i, std::uint32_t>(k, v);
}

TW_AVX512_EMULATION_INLINE __m256i maskz_cvtepi16_epi8(std::uint32_t k, Int512 v) {
    return truncateEach<std::uint8_t, __m256i, std::uint16_t>(k, v);
}

TW_AVX512_EMULATION_INLINE __m128i maskz_cvtepi16_epi8_256(Mask16 k, __m256i v) {
    return truncateEach<std::uint8_t, __m128i, std::uint16_t>(k, v);
}

// The plain forms the colour cube's rows use, lane by lane. (The plain forms
// of masked ones above are those with every lane selected, by the macros below.)
TW_AVX512_EMULATION_INLINE Float512 mul_ps(Float512 a, Float512 b) {
    return {_mm256_mul_ps(a.lo, b.lo), _mm256_mul_ps(a.hi, b.hi)};
}
TW_AVX512_EMULATION_INLINE Float512 sub_ps(Float512 a, Float512 b) {
    return {_mm256_sub_ps(a.lo, b.lo), _mm256_sub_ps(a.hi, b.hi)};
}
TW_AVX512_EMULATION_INLINE Float512 fmadd_ps(Float512 a, Float512 b, Float512 c) {
    return {_mm256_fmadd_ps(a.lo, b.lo, c.lo), _mm256_fmadd_ps(a.hi, b.hi, c.hi)};
}
// NaN in either gives the second operand, as the 512-bit instructions do.
TW_AVX512_EMULATION_INLINE Float512 min_ps(Float512 a, Float512 b) {
    return {_mm256_min_ps(a.lo, b.lo), _mm256_min_ps(a.hi, b.hi)};
}
TW_AVX512_EMULATION_INLINE Float512 max_ps(Float512 a, Float512 b) {
    return {_mm256_max_ps(a.lo, b.lo), _mm256_max_ps(a.hi, b.hi)};
}
template <unsigned Count>
TW_AVX512_EMULATION_INLINE Int512 slli_epi32(Int512 v) {
    return {_mm256_slli_epi32(v.lo, Count), _mm256_slli_epi32(v.hi, Count)};
}
TW_AVX512_EMULATION_INLINE Int512 add_epi32(Int512 a, Int512 b) {
    return {_mm256_add_epi32(a.lo, b.lo), _mm256_add_epi32(a.hi, b.hi)};
}
TW_AVX512_EMULATION_INLINE Int512 mullo_epi32(Int512 a, Int512 b) {
    return {_mm256_mullo_epi32(a.lo, b.lo), _mm256_mullo_epi32(a.hi, b.hi)};
}
// The forms source over's and the exposure's rows use.
TW_AVX512_EMULATION_INLINE Float512 setr_ps(float e0, float e1, float e2, float e3, float e4, float e5, float e6,
                                            float e7, float e8, float e9, float e10, float e11, float e12, float e13,
                                            float e14, float e15) {
    return {_mm256_setr_ps(e0, e1, e2, e3, e4, e5, e6, e7), _mm256_setr_ps(e8, e9, e10, e11, e12, e13, e14, e15)};
}
template <int Imm>
TW_AVX512_EMULATION_INLINE Float512 permute_ps(Float512 v) {
    return {_mm256_permute_ps(v.lo, Imm), _mm256_permute_ps(v.hi, Imm)};
}
template <int R>
TW_AVX512_EMULATION_INLINE Float512 div_round_ps(Float512 a, Float512 b) {
    requireCurrentDirection<R>();
    return {_mm256_div_ps(a.lo, b.lo), _mm256_div_ps(a.hi, b.hi)};
}
TW_AVX512_EMULATION_INLINE Float512 maskz_mov_ps(Mask16 k, Float512 v) { return zeroMasked(k, v); }

// The upper half is undefined in the instruction; every use here fills it.
TW_AVX512_EMULATION_INLINE Float512 castps256_ps512(__m256 v) { return {v, _mm256_setzero_ps()}; }

} // namespace tw::avx512emulation

// The rows' functions need no AVX-512 target; AVX2 and FMA, which the
// emulation is built on, stand in for it.
#undef TW_YCBCR_AVX512
#undef TW_YCBCR_AVX512_INLINE
#define TW_YCBCR_AVX512 __attribute__((target("avx2,fma")))
#define TW_YCBCR_AVX512_INLINE TW_AVX512_EMULATION_INLINE

// The emulation runs wherever AVX2 and FMA do (every caller checks those first).
#define cpuHasAvx512() cpuHasAvx2Fma()

// The AVX-512 names from here on mean the emulation. Without optimisation GCC
// defines some of them as macros, hence each #undef.
#undef __m512
#define __m512 ::tw::avx512emulation::Float512
#undef __m512i
#define __m512i ::tw::avx512emulation::Int512
#undef __m512d
#define __m512d ::tw::avx512emulation::Double512
#undef __mmask16
#define __mmask16 ::tw::avx512emulation::Mask16
#undef __mmask8
#define __mmask8 ::tw::avx512emulation::Mask8

#undef _mm256_maskz_cvtepi16_epi8
#define _mm256_maskz_cvtepi16_epi8 ::tw::avx512emulation::maskz_cvtepi16_epi8_256
#undef _mm512_and_ps
#define _mm512_and_ps ::tw::avx512emulation::and_ps
#undef _mm512_and_si512
#define _mm512_and_si512 ::tw::avx512emulation::and_si512
#undef _mm512_andnot_ps
#define _mm512_andnot_ps ::tw::avx512emulation::andnot_ps
#undef _mm512_castps_si512
#define _mm512_castps_si512 ::tw::avx512emulation::castps_si512
#undef _mm512_castsi512_ps
#define _mm512_castsi512_ps ::tw::avx512emulation::castsi512_ps
#undef _mm512_cmp_ps_mask
#define _mm512_cmp_ps_mask(a, b, p) ::tw::avx512emulation::cmp_ps_mask<(p)>(a, b)
#undef _mm512_cmpgt_epi32_mask
#define _mm512_cmpgt_epi32_mask ::tw::avx512emulation::cmpgt_epi32_mask
#undef _mm512_load_ps
#define _mm512_load_ps ::tw::avx512emulation::load_ps
#undef _mm512_loadu_ps
#define _mm512_loadu_ps ::tw::avx512emulation::loadu_ps
#undef _mm512_mask_blend_ps
#define _mm512_mask_blend_ps ::tw::avx512emulation::mask_blend_ps
#undef _mm512_mask_mov_epi32
#define _mm512_mask_mov_epi32 ::tw::avx512emulation::mask_mov_epi32
#undef _mm512_maskz_add_round_pd
#define _mm512_maskz_add_round_pd(k, a, b, r) ::tw::avx512emulation::maskz_add_round_pd<(r)>(k, a, b)
#undef _mm512_maskz_add_round_ps
#define _mm512_maskz_add_round_ps(k, a, b, r) ::tw::avx512emulation::maskz_add_round_ps<(r)>(k, a, b)
#undef _mm512_maskz_broadcast_i32x4
#define _mm512_maskz_broadcast_i32x4 ::tw::avx512emulation::maskz_broadcast_i32x4
#undef _mm512_maskz_cvtepi16_epi8
#define _mm512_maskz_cvtepi16_epi8 ::tw::avx512emulation::maskz_cvtepi16_epi8
#undef _mm512_maskz_cvtepi32_epi16
#define _mm512_maskz_cvtepi32_epi16 ::tw::avx512emulation::maskz_cvtepi32_epi16
#undef _mm512_maskz_cvtepi32_ps
#define _mm512_maskz_cvtepi32_ps ::tw::avx512emulation::maskz_cvtepi32_ps
#undef _mm512_maskz_cvtepu16_epi32
#define _mm512_maskz_cvtepu16_epi32 ::tw::avx512emulation::maskz_cvtepu16_epi32
#undef _mm512_maskz_cvtepu8_epi32
#define _mm512_maskz_cvtepu8_epi32 ::tw::avx512emulation::maskz_cvtepu8_epi32
#undef _mm512_maskz_cvtpd_ps
#define _mm512_maskz_cvtpd_ps ::tw::avx512emulation::maskz_cvtpd_ps
#undef _mm512_maskz_cvtps_pd
#define _mm512_maskz_cvtps_pd ::tw::avx512emulation::maskz_cvtps_pd
#undef _mm512_maskz_cvttps_epi32
#define _mm512_maskz_cvttps_epi32 ::tw::avx512emulation::maskz_cvttps_epi32
#undef _mm512_maskz_extractf32x8_ps
#define _mm512_maskz_extractf32x8_ps(k, v, i) ::tw::avx512emulation::maskz_extractf32x8_ps<(i)>(k, v)
#undef _mm512_maskz_fmadd_round_ps
#define _mm512_maskz_fmadd_round_ps(k, a, b, c, r) ::tw::avx512emulation::maskz_fmadd_round_ps<(r)>(k, a, b, c)
#undef _mm512_maskz_insertf32x8
#define _mm512_maskz_insertf32x8(k, v, h, i) ::tw::avx512emulation::maskz_insertf32x8<(i)>(k, v, h)
#undef _mm512_maskz_mov_epi32
#define _mm512_maskz_mov_epi32 ::tw::avx512emulation::maskz_mov_epi32
#undef _mm512_maskz_mul_round_pd
#define _mm512_maskz_mul_round_pd(k, a, b, r) ::tw::avx512emulation::maskz_mul_round_pd<(r)>(k, a, b)
#undef _mm512_maskz_mul_round_ps
#define _mm512_maskz_mul_round_ps(k, a, b, r) ::tw::avx512emulation::maskz_mul_round_ps<(r)>(k, a, b)
#undef _mm512_maskz_permutexvar_epi32
#define _mm512_maskz_permutexvar_epi32 ::tw::avx512emulation::maskz_permutexvar_epi32
#undef _mm512_maskz_permutexvar_ps
#define _mm512_maskz_permutexvar_ps ::tw::avx512emulation::maskz_permutexvar_ps
#undef _mm512_maskz_shuffle_f32x4
#define _mm512_maskz_shuffle_f32x4(k, a, b, i) ::tw::avx512emulation::maskz_shuffle_f32x4<(i)>(k, a, b)
#undef _mm512_maskz_srl_epi32
#define _mm512_maskz_srl_epi32 ::tw::avx512emulation::maskz_srl_epi32
#undef _mm512_maskz_srli_epi32
#define _mm512_maskz_srli_epi32(k, v, i) ::tw::avx512emulation::maskz_srli_epi32<(i)>(k, v)
#undef _mm512_maskz_sub_round_ps
#define _mm512_maskz_sub_round_ps(k, a, b, r) ::tw::avx512emulation::maskz_sub_round_ps<(r)>(k, a, b)
#undef _mm512_maskz_unpackhi_ps
#define _mm512_maskz_unpackhi_ps ::tw::avx512emulation::maskz_unpackhi_ps
#undef _mm512_maskz_unpacklo_ps
#define _mm512_maskz_unpacklo_ps ::tw::avx512emulation::maskz_unpacklo_ps
#undef _mm512_or_ps
#define _mm512_or_ps ::tw::avx512emulation::or_ps
#undef _mm512_or_si512
#define _mm512_or_si512 ::tw::avx512emulation::or_si512
#undef _mm512_packus_epi32
#define _mm512_packus_epi32 ::tw::avx512emulation::packus_epi32
#undef _mm512_permutex2var_ps
#define _mm512_permutex2var_ps ::tw::avx512emulation::permutex2var_ps
#undef _mm512_set1_epi32
#define _mm512_set1_epi32 ::tw::avx512emulation::set1_epi32
#undef _mm512_set1_pd
#define _mm512_set1_pd ::tw::avx512emulation::set1_pd
#undef _mm512_set1_ps
#define _mm512_set1_ps ::tw::avx512emulation::set1_ps
#undef _mm512_setr_epi32
#define _mm512_setr_epi32 ::tw::avx512emulation::setr_epi32
#undef _mm512_setzero_ps
#define _mm512_setzero_ps ::tw::avx512emulation::setzero_ps
#undef _mm512_shuffle_epi8
#define _mm512_shuffle_epi8 ::tw::avx512emulation::shuffle_epi8
#undef _mm512_shuffle_ps
#define _mm512_shuffle_ps(a, b, i) ::tw::avx512emulation::shuffle_ps<(i)>(a, b)
#undef _mm512_sll_epi16
#define _mm512_sll_epi16 ::tw::avx512emulation::sll_epi16
#undef _mm512_store_ps
#define _mm512_store_ps ::tw::avx512emulation::store_ps
#undef _mm512_store_si512
#define _mm512_store_si512 ::tw::avx512emulation::store_si512
#undef _mm512_storeu_ps
#define _mm512_storeu_ps ::tw::avx512emulation::storeu_ps
#undef _mm512_storeu_si512
#define _mm512_storeu_si512 ::tw::avx512emulation::storeu_si512
#undef _mm512_sub_epi32
#define _mm512_sub_epi32 ::tw::avx512emulation::sub_epi32
#undef _mm512_mul_ps
#define _mm512_mul_ps ::tw::avx512emulation::mul_ps
#undef _mm512_sub_ps
#define _mm512_sub_ps ::tw::avx512emulation::sub_ps
#undef _mm512_fmadd_ps
#define _mm512_fmadd_ps ::tw::avx512emulation::fmadd_ps
#undef _mm512_min_ps
#define _mm512_min_ps ::tw::avx512emulation::min_ps
#undef _mm512_max_ps
#define _mm512_max_ps ::tw::avx512emulation::max_ps
#undef _mm512_cvttps_epi32
#define _mm512_cvttps_epi32(v) ::tw::avx512emulation::maskz_cvttps_epi32(0xFFFF, v)
#undef _mm512_cvtepi32_ps
#define _mm512_cvtepi32_ps(v) ::tw::avx512emulation::maskz_cvtepi32_ps(0xFFFF, v)
#undef _mm512_srli_epi32
#define _mm512_srli_epi32(v, i) ::tw::avx512emulation::maskz_srli_epi32<(i)>(0xFFFF, v)
#undef _mm512_slli_epi32
#define _mm512_slli_epi32(v, i) ::tw::avx512emulation::slli_epi32<(i)>(v)
#undef _mm512_add_epi32
#define _mm512_add_epi32 ::tw::avx512emulation::add_epi32
#undef _mm512_mullo_epi32
#define _mm512_mullo_epi32 ::tw::avx512emulation::mullo_epi32
#undef _mm512_permutexvar_ps
#define _mm512_permutexvar_ps(i, v) ::tw::avx512emulation::maskz_permutexvar_ps(0xFFFF, i, v)
#undef _mm512_shuffle_f32x4
#define _mm512_shuffle_f32x4(a, b, i) ::tw::avx512emulation::maskz_shuffle_f32x4<(i)>(0xFFFF, a, b)
#undef _mm512_insertf32x8
#define _mm512_insertf32x8(v, h, i) ::tw::avx512emulation::maskz_insertf32x8<(i)>(0xFFFF, v, h)
#undef _mm512_castps256_ps512
#define _mm512_castps256_ps512 ::tw::avx512emulation::castps256_ps512
#undef _mm512_setr_ps
#define _mm512_setr_ps ::tw::avx512emulation::setr_ps
#undef _mm512_permute_ps
#define _mm512_permute_ps(v, i) ::tw::avx512emulation::permute_ps<(i)>(v)
#undef _mm512_mul_round_ps
#define _mm512_mul_round_ps(a, b, r) ::tw::avx512emulation::maskz_mul_round_ps<(r)>(0xFFFF, a, b)
#undef _mm512_add_round_ps
#define _mm512_add_round_ps(a, b, r) ::tw::avx512emulation::maskz_add_round_ps<(r)>(0xFFFF, a, b)
#undef _mm512_sub_round_ps
#define _mm512_sub_round_ps(a, b, r) ::tw::avx512emulation::maskz_sub_round_ps<(r)>(0xFFFF, a, b)
#undef _mm512_div_round_ps
#define _mm512_div_round_ps(a, b, r) ::tw::avx512emulation::div_round_ps<(r)>(a, b)
#undef _mm512_maskz_mov_ps
#define _mm512_maskz_mov_ps ::tw::avx512emulation::maskz_mov_ps
