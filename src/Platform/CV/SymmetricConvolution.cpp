#include "Platform/CV/SymmetricConvolution.h"

#include <cstdlib>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TW_HAVE_AVX2_CONVOLUTION 1
#endif

namespace tw::cvops {

namespace {

// Compiled with -ffp-contract=off (see CMakeLists.txt): a fused multiply-add
// here would round once where the other path rounds twice.
void convolvePortable(const float* const* taps, const float* weights, int radius, float* out, std::size_t first,
                      std::size_t end) {
    const float* centre = taps[radius];
    for (std::size_t i = first; i < end; ++i) {
        float sum = centre[i] * weights[0];
        for (int j = 1; j <= radius; ++j) sum = sum + (taps[radius - j][i] + taps[radius + j][i]) * weights[j];
        out[i] = sum;
    }
}

#if TW_HAVE_AVX2_CONVOLUTION
bool useAvx2() {
    // The same switch as the kernels' AVX2 files: TINTWELL_DISABLE_AVX2=1 runs the portable loop.
    static const bool use = __builtin_cpu_supports("avx2") && std::getenv("TINTWELL_DISABLE_AVX2") == nullptr;
    return use;
}

// `Lanes` vectors of sums from float `i` on: the centre tap times the first
// weight, then each pair of taps added before its weight multiplies it.
// Multiplies and adds are separate instructions: the portable loop's floats.
template <int Lanes>
__attribute__((target("avx2"), always_inline)) inline void symmetricSums(const float* const* taps,
                                                                         const float* weights, int radius,
                                                                         std::size_t i, __m256 (&sums)[Lanes]) {
    const __m256 w0 = _mm256_set1_ps(weights[0]);
#pragma GCC unroll 4
    for (int k = 0; k < Lanes; ++k) sums[k] = _mm256_mul_ps(_mm256_loadu_ps(taps[radius] + i + 8 * k), w0);
    for (int j = 1; j <= radius; ++j) {
        const float* a = taps[radius - j] + i;
        const float* b = taps[radius + j] + i;
        const __m256 w = _mm256_set1_ps(weights[j]);
#pragma GCC unroll 4
        for (int k = 0; k < Lanes; ++k)
            sums[k] = _mm256_add_ps(sums[k],
                                    _mm256_mul_ps(_mm256_add_ps(_mm256_loadu_ps(a + 8 * k), _mm256_loadu_ps(b + 8 * k)), w));
    }
}

// Four vectors at a time (eight RGBA pixels), so each weight is broadcast once
// for 32 floats and four sums are in flight.
__attribute__((target("avx2"))) std::size_t convolveAvx2(const float* const* taps, const float* weights, int radius,
                                                         float* out, std::size_t count) {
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

// Eight pixels of colour lines (three floats a pixel) at a time, the sums of
// convolveAvx2's, then spread to RGBA with `alpha` by shuffles alone; answers
// the pixels it did.
__attribute__((target("avx2"))) std::size_t convolveColourAvx2(const float* const* taps, const float* weights,
                                                               int radius, float alpha, float* rgba,
                                                               std::size_t pixels) {
    const __m256 alphas = _mm256_set1_ps(alpha);
    std::size_t p = 0;
    for (; p + 8 <= pixels; p += 8) {
        __m256 s[3];
        symmetricSums(taps, weights, radius, 3 * p, s);
        // s0 = r0 g0 b0 r1 g1 b1 r2 g2, s1 = b2 r3 g3 b3 r4 g4 b4 r5, s2 = g5 b5 r6 g6 b6 r7 g7 b7.
        const __m256 p01 = _mm256_permutevar8x32_ps(s[0], _mm256_setr_epi32(0, 1, 2, 0, 3, 4, 5, 0));
        const __m256 p23 = _mm256_blend_ps(_mm256_permutevar8x32_ps(s[0], _mm256_setr_epi32(6, 7, 0, 0, 0, 0, 0, 0)),
                                           _mm256_permutevar8x32_ps(s[1], _mm256_setr_epi32(0, 0, 0, 0, 1, 2, 3, 0)), 0x74);
        const __m256 p45 = _mm256_blend_ps(_mm256_permutevar8x32_ps(s[1], _mm256_setr_epi32(4, 5, 6, 0, 7, 0, 0, 0)),
                                           _mm256_permutevar8x32_ps(s[2], _mm256_setr_epi32(0, 0, 0, 0, 0, 0, 1, 0)), 0x60);
        const __m256 p67 = _mm256_permutevar8x32_ps(s[2], _mm256_setr_epi32(2, 3, 4, 0, 5, 6, 7, 0));
        float* out = rgba + 4 * p;
        _mm256_storeu_ps(out, _mm256_blend_ps(p01, alphas, 0x88));
        _mm256_storeu_ps(out + 8, _mm256_blend_ps(p23, alphas, 0x88));
        _mm256_storeu_ps(out + 16, _mm256_blend_ps(p45, alphas, 0x88));
        _mm256_storeu_ps(out + 24, _mm256_blend_ps(p67, alphas, 0x88));
    }
    return p;
}
#endif

} // namespace

void symmetricConvolveColourLine(const float* const* taps, const float* weights, int radius, float alpha,
                                 float* scratch, float* rgba, std::size_t pixels) {
    std::size_t done = 0;
#if TW_HAVE_AVX2_CONVOLUTION
    if (useAvx2()) done = convolveColourAvx2(taps, weights, radius, alpha, rgba, pixels);
#endif
    convolvePortable(taps, weights, radius, scratch, 3 * done, 3 * pixels);
    for (std::size_t p = done; p < pixels; ++p) {
        for (std::size_t c = 0; c < 3; ++c) rgba[4 * p + c] = scratch[3 * p + c];
        rgba[4 * p + 3] = alpha;
    }
}

void symmetricConvolveLine(const float* const* taps, const float* weights, int radius, float* out, std::size_t count) {
    std::size_t done = 0;
#if TW_HAVE_AVX2_CONVOLUTION
    if (useAvx2()) done = convolveAvx2(taps, weights, radius, out, count);
#endif
    convolvePortable(taps, weights, radius, out, done, count);
}

} // namespace tw::cvops
