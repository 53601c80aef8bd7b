// The luminance sharpen's loops eight values at a time (the filter is described
// in SharpenLuminanceKernel.cpp). Each output keeps its sum in a register over
// all taps, the two taps at equal distance sharing one multiply. Compiled with
// -mavx2 -mfma on x86-64 only; it includes nothing with inline code but Avx2Lanes.h.
#include "Platform/Image/SharpenLuminanceKernelAvx2.h"

#if defined(__AVX2__) && defined(__FMA__)
#include "Platform/Image/Avx2Lanes.h"

namespace tw::sharpen_avx2 {

using namespace tw::avx2;

namespace {

// The lane order of Pixels8, to read a row of plain floats alongside it.
__m256i pixelsOrder() { return _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7); }

// The last outputs of a row take the vector lanes' fused multiply-add
// explicitly: left to the compiler, a build without contraction (a debug one)
// would round each product apart and give those outputs other floats. The
// builtin, not std::fma: an inline function of <cmath> compiled here with FMA
// could be the copy the linker keeps for every other file.
float convolveOne(const float* from, std::size_t stride, const float* taps, int reach) {
    float sum = taps[reach] * from[static_cast<std::size_t>(reach) * stride];
    for (int k = 0; k < reach; ++k)
        sum = __builtin_fmaf(taps[k],
                             from[static_cast<std::size_t>(k) * stride] + from[static_cast<std::size_t>(2 * reach - k) * stride],
                             sum);
    return sum;
}

} // namespace

void luminanceRow(const float* rgba, float* out, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256 l = luminance(load(rgba + 4 * i));
        // Back from pixel order 0 2 4 6 1 3 5 7 to 0...7: the inverse permutation.
        _mm256_storeu_ps(out + i, _mm256_permutevar8x32_ps(l, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7)));
    }
    for (; i < count; ++i) {
        const float* p = rgba + 4 * i;
        out[i] = 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
    }
}

// Four vectors of sums at a time: one sum's chain of multiply-adds waits the
// multiply-add's latency at every tap, so four chains in flight keep the
// multipliers busy. Each float's sum is the one the single vectors give.
template <int Lanes>
__attribute__((always_inline)) inline void convolveLanes(const float* base, std::size_t stride, std::size_t far,
                                                         const float* taps, int reach, float* out) {
    __m256 sum[Lanes];
    const __m256 centre = splat(taps[reach]);
#pragma GCC unroll 4
    for (int l = 0; l < Lanes; ++l)
        sum[l] = _mm256_mul_ps(centre, _mm256_loadu_ps(base + 8 * l + static_cast<std::size_t>(reach) * stride));
    for (int k = 0; k < reach; ++k) {
        const std::size_t near = static_cast<std::size_t>(k) * stride;
        const __m256 tap = splat(taps[k]);
#pragma GCC unroll 4
        for (int l = 0; l < Lanes; ++l) {
            const __m256 pair = _mm256_add_ps(_mm256_loadu_ps(base + 8 * l + near), _mm256_loadu_ps(base + 8 * l + far - near));
            sum[l] = _mm256_fmadd_ps(tap, pair, sum[l]);
        }
    }
#pragma GCC unroll 4
    for (int l = 0; l < Lanes; ++l) _mm256_storeu_ps(out + 8 * l, sum[l]);
}

void convolve(const float* from, std::size_t stride, const float* taps, int reach, float* out, int count) {
    int i = 0;
    const std::size_t far = static_cast<std::size_t>(2 * reach) * stride;
    for (; i + 32 <= count; i += 32) convolveLanes<4>(from + i, stride, far, taps, reach, out + i);
    for (; i + 8 <= count; i += 8) {
        const float* base = from + i;
        __m256 sum = _mm256_mul_ps(splat(taps[reach]), _mm256_loadu_ps(base + static_cast<std::size_t>(reach) * stride));
        for (int k = 0; k < reach; ++k) {
            const std::size_t near = static_cast<std::size_t>(k) * stride;
            const __m256 pair = _mm256_add_ps(_mm256_loadu_ps(base + near), _mm256_loadu_ps(base + far - near));
            sum = _mm256_fmadd_ps(splat(taps[k]), pair, sum);
        }
        _mm256_storeu_ps(out + i, sum);
    }
    for (; i < count; ++i) out[i] = convolveOne(from + i, stride, taps, reach);
}

void addDetail(const float* in, const float* blurred, float weight, float* out, int count) {
    const __m256 w = splat(weight);
    const __m256i order = pixelsOrder();
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        Pixels8 v = load(in + 4 * i);
        const __m256 b = _mm256_permutevar8x32_ps(_mm256_loadu_ps(blurred + i), order);
        const __m256 detail = _mm256_mul_ps(w, _mm256_sub_ps(luminance(v), b));
        v.r = _mm256_add_ps(v.r, detail);
        v.g = _mm256_add_ps(v.g, detail);
        v.b = _mm256_add_ps(v.b, detail);
        store(out + 4 * i, v);
    }
    for (; i < count; ++i) {
        const float* p = in + 4 * i;
        float* o = out + 4 * i;
        const float detail = weight * (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2] - blurred[i]);
        for (int c = 0; c < 3; ++c) o[c] = p[c] + detail;
        o[3] = p[3];
    }
}

} // namespace tw::sharpen_avx2

#else

// Never called where the CPU check fails; defined so non-x86 builds link.
namespace tw::sharpen_avx2 {
void luminanceRow(const float*, float*, int) {}
void convolve(const float*, std::size_t, const float*, int, float*, int) {}
void addDetail(const float*, const float*, float, float*, int) {}
} // namespace tw::sharpen_avx2

#endif
