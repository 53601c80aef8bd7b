#include "Platform/CV/SymmetricConvolution.h"

#include <cstdlib>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TW_HAVE_AVX2_CONVOLUTION 1
#endif

namespace tw::cvops {

namespace {

// How far taps r - j and r + j lie before and after the centre tap.
std::ptrdiff_t offsetOf(TapLines taps, int j) { return static_cast<std::ptrdiff_t>(j) * taps.stride; }

// Compiled with -ffp-contract=off (see CMakeLists.txt): a fused multiply-add
// here would round once where the other path rounds twice.
void convolvePortable(TapLines taps, const float* weights, int radius, float* out, std::size_t first,
                      std::size_t end) {
    const float* centre = taps.centre;
    for (std::size_t i = first; i < end; ++i) {
        float sum = centre[i] * weights[0];
        for (int j = 1; j <= radius; ++j)
            sum = sum + (centre[static_cast<std::ptrdiff_t>(i) - offsetOf(taps, j)] +
                         centre[static_cast<std::ptrdiff_t>(i) + offsetOf(taps, j)]) *
                            weights[j];
        out[i] = sum;
    }
}

void spreadColourPortable(const float* rgb, float alpha, float* rgba, std::size_t first, std::size_t pixels) {
    for (std::size_t p = first; p < pixels; ++p) {
        for (std::size_t c = 0; c < 3; ++c) rgba[4 * p + c] = rgb[3 * p + c];
        rgba[4 * p + 3] = alpha;
    }
}

#if TW_HAVE_AVX2_CONVOLUTION
bool useAvx2() {
    // The same switch as the kernels' AVX2 files: TINTWELL_DISABLE_AVX2=1 runs the portable loop.
    static const bool use = __builtin_cpu_supports("avx2") && std::getenv("TINTWELL_DISABLE_AVX2") == nullptr;
    return use;
}

// a + b as a fused a * 1 + b: the product is exact, so the one rounding is
// the add's and the floats are vaddps's. Cores whose adders are a port pair
// of their own (AMD's) run it beside the sums' adds, on the multipliers.
__attribute__((target("avx2,fma"), always_inline)) inline __m256 pairSum(__m256 a, __m256 b) {
    return _mm256_fmadd_ps(a, _mm256_set1_ps(1.0f), b);
}

// `Lanes` vectors of sums from float `i` on: the centre tap times the first
// weight, then each pair of taps added before its weight multiplies it.
// Multiplies and adds are separate instructions: the portable loop's floats.
// The pair's lines are found by stepping from the centre, so a step of the
// sums is its loads, its arithmetic and two pointer moves.
template <int Lanes>
__attribute__((target("avx2,fma"), always_inline)) inline void symmetricSums(TapLines taps, const float* weights,
                                                                         int radius, std::size_t i,
                                                                         __m256 (&sums)[Lanes]) {
    const float* a = taps.centre + i;
    const float* b = a;
    const __m256 w0 = _mm256_set1_ps(weights[0]);
#pragma GCC unroll 4
    for (int k = 0; k < Lanes; ++k) sums[k] = _mm256_mul_ps(_mm256_loadu_ps(a + 8 * k), w0);
    for (int j = 1; j <= radius; ++j) {
        a -= taps.stride;
        b += taps.stride;
        const __m256 w = _mm256_set1_ps(weights[j]);
#pragma GCC unroll 4
        for (int k = 0; k < Lanes; ++k)
            sums[k] = _mm256_add_ps(sums[k], _mm256_mul_ps(pairSum(_mm256_loadu_ps(a + 8 * k), _mm256_loadu_ps(b + 8 * k)), w));
    }
}

// The sums of two lines whose taps are one stride apart, `Lanes` vectors of
// each from float `i` on. At step j the first line adds taps y - j and y + j,
// the second y + 1 - j and y + 1 + j; y + j and y + 1 - j are the lines the
// step before loaded, so a step loads two lines for two lines' sums where two
// single lines load four. The floats are symmetricSums's.
template <int Lanes>
__attribute__((target("avx2,fma"), always_inline)) inline void symmetricSumPairs(TapLines taps, const float* weights,
                                                                             int radius, std::size_t i,
                                                                             __m256 (&first)[Lanes],
                                                                             __m256 (&second)[Lanes]) {
    const float* low = taps.centre + i;      // line y - j
    const float* high = low + taps.stride;    // line y + 1 + j
    __m256 lower[Lanes], upper[Lanes];       // lines y + 1 - j and y + j, loaded the step before
    const __m256 w0 = _mm256_set1_ps(weights[0]);
#pragma GCC unroll 4
    for (int k = 0; k < Lanes; ++k) {
        lower[k] = _mm256_loadu_ps(low + 8 * k);
        upper[k] = _mm256_loadu_ps(high + 8 * k);
        first[k] = _mm256_mul_ps(lower[k], w0);
        second[k] = _mm256_mul_ps(upper[k], w0);
    }
    for (int j = 1; j <= radius; ++j) {
        low -= taps.stride;
        high += taps.stride;
        const __m256 w = _mm256_set1_ps(weights[j]);
#pragma GCC unroll 4
        for (int k = 0; k < Lanes; ++k) {
            const __m256 below = _mm256_loadu_ps(low + 8 * k), above = _mm256_loadu_ps(high + 8 * k);
            first[k] = _mm256_add_ps(first[k], _mm256_mul_ps(pairSum(below, upper[k]), w));
            second[k] = _mm256_add_ps(second[k], _mm256_mul_ps(pairSum(lower[k], above), w));
            lower[k] = below;
            upper[k] = above;
        }
    }
}

// Four vectors at a time (eight RGBA pixels), so each weight is broadcast once
// for 32 floats and four sums are in flight.
__attribute__((target("avx2,fma"))) std::size_t convolveAvx2(TapLines taps, const float* weights, int radius, float* out,
                                                         std::size_t count) {
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        __m256 s[4];
        symmetricSums(taps, weights, radius, i, s);
        for (int k = 0; k < 4; ++k) _mm256_storeu_ps(out + i + 8 * k, s[k]);
    }
    for (; i + 8 <= count; i += 8) {
        __m256 s[1];
        symmetricSums(taps, weights, radius, i, s);
        _mm256_storeu_ps(out + i, s[0]);
    }
    return i;
}

// Eight pixels' colour (s0 = r0 g0 b0 r1 g1 b1 r2 g2, s1 = b2 r3 g3 b3 r4 g4
// b4 r5, s2 = g5 b5 r6 g6 b6 r7 g7 b7) spread to RGBA with `alphas` by
// shuffles alone.
__attribute__((target("avx2,fma"), always_inline)) inline void storeColourAvx2(const __m256 (&s)[3], __m256 alphas,
                                                                           float* out) {
    const __m256 p01 = _mm256_permutevar8x32_ps(s[0], _mm256_setr_epi32(0, 1, 2, 0, 3, 4, 5, 0));
    const __m256 p23 = _mm256_blend_ps(_mm256_permutevar8x32_ps(s[0], _mm256_setr_epi32(6, 7, 0, 0, 0, 0, 0, 0)),
                                       _mm256_permutevar8x32_ps(s[1], _mm256_setr_epi32(0, 0, 0, 0, 1, 2, 3, 0)), 0x74);
    const __m256 p45 = _mm256_blend_ps(_mm256_permutevar8x32_ps(s[1], _mm256_setr_epi32(4, 5, 6, 0, 7, 0, 0, 0)),
                                       _mm256_permutevar8x32_ps(s[2], _mm256_setr_epi32(0, 0, 0, 0, 0, 0, 1, 0)), 0x60);
    const __m256 p67 = _mm256_permutevar8x32_ps(s[2], _mm256_setr_epi32(2, 3, 4, 0, 5, 6, 7, 0));
    _mm256_storeu_ps(out, _mm256_blend_ps(p01, alphas, 0x88));
    _mm256_storeu_ps(out + 8, _mm256_blend_ps(p23, alphas, 0x88));
    _mm256_storeu_ps(out + 16, _mm256_blend_ps(p45, alphas, 0x88));
    _mm256_storeu_ps(out + 24, _mm256_blend_ps(p67, alphas, 0x88));
}

// Eight pixels of colour lines (three floats a pixel) at a time, the sums of
// convolveAvx2's, then spread to RGBA with `alpha`; answers the pixels it did.
__attribute__((target("avx2,fma"))) std::size_t convolveColourAvx2(TapLines taps, const float* weights, int radius,
                                                               float alpha, float* rgba, std::size_t pixels) {
    const __m256 alphas = _mm256_set1_ps(alpha);
    std::size_t p = 0;
    for (; p + 8 <= pixels; p += 8) {
        __m256 s[3];
        symmetricSums(taps, weights, radius, 3 * p, s);
        storeColourAvx2(s, alphas, rgba + 4 * p);
    }
    return p;
}

// The same for two lines one stride apart (symmetricSumPairs), eight pixels of each at a time.
__attribute__((target("avx2,fma"))) std::size_t convolveColourPairAvx2(TapLines taps, const float* weights, int radius,
                                                                   float alpha, float* first, float* second,
                                                                   std::size_t pixels) {
    const __m256 alphas = _mm256_set1_ps(alpha);
    std::size_t p = 0;
    for (; p + 8 <= pixels; p += 8) {
        __m256 s[3], t[3];
        symmetricSumPairs(taps, weights, radius, 3 * p, s, t);
        storeColourAvx2(s, alphas, first + 4 * p);
        storeColourAvx2(t, alphas, second + 4 * p);
    }
    return p;
}
#endif

} // namespace

void symmetricConvolveColourLine(TapLines taps, const float* weights, int radius, float alpha, float* scratch,
                                 float* rgba, std::size_t pixels) {
    std::size_t done = 0;
#if TW_HAVE_AVX2_CONVOLUTION
    if (useAvx2()) done = convolveColourAvx2(taps, weights, radius, alpha, rgba, pixels);
#endif
    convolvePortable(taps, weights, radius, scratch, 3 * done, 3 * pixels);
    spreadColourPortable(scratch, alpha, rgba, done, pixels);
}

void symmetricConvolveColourLinePair(TapLines taps, const float* weights, int radius, float alpha, float* scratch,
                                     float* first, float* second, std::size_t pixels) {
    std::size_t done = 0;
#if TW_HAVE_AVX2_CONVOLUTION
    if (useAvx2()) done = convolveColourPairAvx2(taps, weights, radius, alpha, first, second, pixels);
#endif
    if (done == pixels) return;
    convolvePortable(taps, weights, radius, scratch, 3 * done, 3 * pixels);
    spreadColourPortable(scratch, alpha, first, done, pixels);
    convolvePortable({taps.centre + taps.stride, taps.stride}, weights, radius, scratch, 3 * done, 3 * pixels);
    spreadColourPortable(scratch, alpha, second, done, pixels);
}

void symmetricConvolveLine(TapLines taps, const float* weights, int radius, float* out, std::size_t count) {
    std::size_t done = 0;
#if TW_HAVE_AVX2_CONVOLUTION
    if (useAvx2()) done = convolveAvx2(taps, weights, radius, out, count);
#endif
    convolvePortable(taps, weights, radius, out, done, count);
}

} // namespace tw::cvops
