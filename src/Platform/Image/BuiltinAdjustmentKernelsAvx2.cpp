// The built-in adjustments eight pixels at a time (see BuiltinAdjustmentKernels.cpp
// for what each models). Compiled with -mavx2 -mfma on x86-64 only; it includes
// nothing with inline code but Avx2Lanes.h.
#include "Platform/Image/BuiltinAdjustmentKernelsAvx2.h"

#if defined(__AVX2__) && defined(__FMA__)
#include "Platform/Image/Avx2Lanes.h"

namespace tw::builtin_avx2 {

using namespace tw::avx2;

namespace {

// l + factor (c - l) per channel.
void scaleAround(Pixels8& v, __m256 l, __m256 factor) {
    v.r = _mm256_fmadd_ps(factor, _mm256_sub_ps(v.r, l), l);
    v.g = _mm256_fmadd_ps(factor, _mm256_sub_ps(v.g, l), l);
    v.b = _mm256_fmadd_ps(factor, _mm256_sub_ps(v.b, l), l);
}

} // namespace

void saturation(float saturation, const float* in, float* out, int count, bool blocks) {
    const __m256 s = splat(saturation);
    forEachGroup(in, out, count, blocks, [&](Pixels8& v, int) { scaleAround(v, luminance(v), s); });
}

void contrast(float contrast, const float* in, float* out, int count, bool blocks) {
    const __m256 k = splat(contrast), half = splat(0.5f);
    auto channel = [&](__m256 c) {
        return linearFromPerceptual(_mm256_fmadd_ps(_mm256_sub_ps(perceptual(c), half), k, half));
    };
    forEachGroup(in, out, count, blocks, [&](Pixels8& v, int) {
        v.r = channel(v.r);
        v.g = channel(v.g);
        v.b = channel(v.b);
    });
}

void vibrance(float amount, const float* in, float* out, int count, bool blocks) {
    const __m256 a = splat(amount), one = splat(1.0f), zero = _mm256_setzero_ps();
    forEachGroup(in, out, count, blocks, [&](Pixels8& v, int) {
        const __m256 hi = _mm256_max_ps(_mm256_max_ps(v.r, v.g), v.b);
        const __m256 lo = _mm256_min_ps(_mm256_min_ps(v.r, v.g), v.b);
        const __m256 lit = _mm256_cmp_ps(hi, splat(1e-6f), _CMP_GT_OQ);
        const __m256 chroma = _mm256_and_ps(lit, clamp01(_mm256_div_ps(_mm256_sub_ps(hi, lo), hi)));
        const __m256 factor = _mm256_max_ps(zero, _mm256_fmadd_ps(a, _mm256_sub_ps(one, chroma), one));
        scaleAround(v, luminance(v), factor);
    });
}

void highlightShadow(float shadow, float highlight, const float* in, float* out, int count, bool blocks) {
    const __m256 a = splat(0.9f * shadow), b = splat(0.9f * highlight);
    const __m256 one = splat(1.0f), zero = _mm256_setzero_ps();
    forEachGroup(in, out, count, blocks, [&](Pixels8& v, int) {
        const __m256 l = luminance(v);
        const __m256 inRange = _mm256_and_ps(_mm256_cmp_ps(l, splat(1e-8f), _CMP_GT_OQ), _mm256_cmp_ps(l, one, _CMP_LT_OQ));
        const __m256 p = _mm256_sqrt_ps(_mm256_max_ps(l, zero)), q = _mm256_sub_ps(one, p);
        // p + a p q^2 - b p^2 q = p (1 + q (a q - b p))
        const __m256 bend = _mm256_fmsub_ps(a, q, _mm256_mul_ps(b, p));
        const __m256 shaped = _mm256_max_ps(zero, _mm256_mul_ps(p, _mm256_fmadd_ps(q, bend, one)));
        const __m256 ratio = select(inRange, _mm256_div_ps(_mm256_mul_ps(shaped, shaped), l), one);
        v.r = _mm256_mul_ps(v.r, ratio);
        v.g = _mm256_mul_ps(v.g, ratio);
        v.b = _mm256_mul_ps(v.b, ratio);
    });
}

} // namespace tw::builtin_avx2

#else

// Never called where the CPU check fails; defined so non-x86 builds link.
namespace tw::builtin_avx2 {
void saturation(float, const float*, float*, int, bool) {}
void contrast(float, const float*, float*, int, bool) {}
void vibrance(float, const float*, float*, int, bool) {}
void highlightShadow(float, float, const float*, float*, int, bool) {}
} // namespace tw::builtin_avx2

#endif
