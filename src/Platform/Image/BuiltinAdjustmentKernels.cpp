#include "Platform/Image/BuiltinAdjustmentKernels.h"

#include "Platform/Image/BuiltinAdjustmentKernelsAvx2.h"
#include "Platform/Image/BuiltinAdjustments.h"
#include "Platform/Image/CpuFeatures.h"
#include "Platform/Image/KernelParamAccess.h"
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/SimdFloat4.h"
#include "Platform/Image/ToneMath.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tw {

namespace {

using tone::luminance;

// Saturation (the framework's saturation filter): out = L + s (in - L) with L
// the Rec.709 luminance of linear light, so 0 gives the grey of equal luminance
// and values above 1 push colours away from it. Alpha kept.
void saturationSpan(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams& params,
                    const void*) {
    const float s = paramOr(params, "saturation", 1.0f);
    if (cpuHasAvx2Fma()) {
        builtin_avx2::saturation(s, in[0], out, count);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const float* p = in[0] + 4 * i;
        const float l = luminance(p);
        float* o = out + 4 * i;
        for (int c = 0; c < 3; ++c) o[c] = l + s * (p[c] - l);
        o[3] = p[3];
    }
}

// Contrast (the framework's contrast filter): v' = (v - 0.5) k + 0.5 per
// channel. The framework applies it to display-encoded values; here v is the
// gamma-2 encoding of linear light (ToneMath.h), so the pivot 0.5 is linear
// 0.25, close to middle grey, and contrast 1 is the identity.
void contrastSpan(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams& params,
                  const void*) {
    const float k = paramOr(params, "contrast", 1.0f);
    if (cpuHasAvx2Fma()) {
        builtin_avx2::contrast(k, in[0], out, count);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const float* p = in[0] + 4 * i;
        float* o = out + 4 * i;
        for (int c = 0; c < 3; ++c) o[c] = tone::linearFromPerceptual((tone::perceptual(p[c]) - 0.5f) * k + 0.5f);
        o[3] = p[3];
    }
}

// Vibrance (the framework's vibrance filter; no formula is published, this is
// the usual model): a saturation change weighted by how unsaturated the pixel
// already is. With chroma ratio c = (max - min) / max in 0...1, the saturation
// factor is 1 + amount (1 - c), never below 0, applied around the luminance as
// above: greys and muted colours move most, vivid ones hardly at all.
void vibranceSpan(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams& params,
                  const void*) {
    const float amount = paramOr(params, "amount", 0.0f);
    if (cpuHasAvx2Fma()) {
        builtin_avx2::vibrance(amount, in[0], out, count);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const float* p = in[0] + 4 * i;
        const float hi = std::max({p[0], p[1], p[2]});
        const float lo = std::min({p[0], p[1], p[2]});
        const float chroma = hi > 1e-6f ? std::clamp((hi - lo) / hi, 0.0f, 1.0f) : 0.0f;
        const float factor = std::max(0.0f, 1.0f + amount * (1.0f - chroma));
        const float l = luminance(p);
        float* o = out + 4 * i;
        for (int c = 0; c < 3; ++c) o[c] = l + factor * (p[c] - l);
        o[3] = p[3];
    }
}

// Screen blend, W3C Compositing and Blending Level 1 (separable mode, then
// source over), on non-premultiplied inputs [source, backdrop]:
//   B(cb, cs) = cb + cs - cb cs, with the product taken of values clamped to
//   0...1, so extended values above 1 still only lighten;
//   premultiplied co = cs as (1 - ab) + cb ab (1 - as) + as ab B;  ao = as + ab (1 - as).
// The result is then mixed with the backdrop by "intensity".
#if defined(__x86_64__)
// Two pixels a register, every lane through the loop below's operations in its
// order and no fused multiply-add (the target has none): the same floats. The
// alpha lanes compute the colour formula too and take the alpha's in the end.
// Answers the pixels it did.
__attribute__((target("avx2"))) int screenBlendPairsAvx2(float intensity, const float* s, const float* b, float* out,
                                                         int count) {
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), k = _mm256_set1_ps(intensity);
    // std::clamp(v, 0, 1) lane by lane: max and min give their second operand,
    // v, for NaN, which the clamp keeps too.
    auto unit = [&](__m256 v) __attribute__((target("avx2"))) {
        return _mm256_min_ps(one, _mm256_max_ps(zero, v));
    };
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        const __m256 ps = _mm256_loadu_ps(s + 4 * i), pb = _mm256_loadu_ps(b + 4 * i);
        const __m256 as = _mm256_permute_ps(ps, 0xFF), ab = _mm256_permute_ps(pb, 0xFF);
        const __m256 ao = _mm256_add_ps(as, _mm256_mul_ps(ab, _mm256_sub_ps(one, as)));
        const __m256 blended = _mm256_sub_ps(_mm256_add_ps(pb, ps), _mm256_mul_ps(unit(ps), unit(pb)));
        const __m256 premultiplied =
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(ps, as), _mm256_sub_ps(one, ab)),
                                        _mm256_mul_ps(_mm256_mul_ps(pb, ab), _mm256_sub_ps(one, as))),
                          _mm256_mul_ps(_mm256_mul_ps(as, ab), blended));
        const __m256 value =
            _mm256_and_ps(_mm256_cmp_ps(ao, zero, _CMP_GT_OQ), _mm256_div_ps(premultiplied, ao));
        const __m256 colour = _mm256_add_ps(pb, _mm256_mul_ps(k, _mm256_sub_ps(value, pb)));
        const __m256 alpha = _mm256_add_ps(ab, _mm256_mul_ps(k, _mm256_sub_ps(ao, ab)));
        _mm256_storeu_ps(out + 4 * i, _mm256_blend_ps(colour, alpha, 0x88));
    }
    return i;
}
#endif

void screenBlendSpan(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams& params,
                     const void*) {
    const float intensity = paramOr(params, "intensity", 1.0f);
    const float* s = in[0];
    const float* b = in[1];
    int done = 0;
#if defined(__x86_64__)
    if (cpuHasAvx2Fma()) done = screenBlendPairsAvx2(intensity, s, b, out, count);
#endif
    for (int i = done; i < count; ++i) {
        const float* ps = s + 4 * i;
        const float* pb = b + 4 * i;
        const float as = ps[3], ab = pb[3];
        const float ao = as + ab * (1.0f - as);
        float* o = out + 4 * i;
        for (int c = 0; c < 3; ++c) {
            const float product = std::clamp(ps[c], 0.0f, 1.0f) * std::clamp(pb[c], 0.0f, 1.0f);
            const float blended = pb[c] + ps[c] - product;
            const float premultiplied = ps[c] * as * (1.0f - ab) + pb[c] * ab * (1.0f - as) + as * ab * blended;
            const float value = ao > 0.0f ? premultiplied / ao : 0.0f;
            o[c] = pb[c] + intensity * (value - pb[c]);
        }
        o[3] = ab + intensity * (ao - ab);
    }
}

// Highlight and shadow adjustment (Core Image's CIHighlightShadowAdjust at its
// default radius 0, where it is a global tone map; Apple gives no formula).
// On the gamma-2 encoded luminance p in 0...1:
//   p' = p + 0.9 shadow p (1 - p)^2 - 0.9 (1 - highlight) p^2 (1 - p),
// both terms vanishing at black and white and monotone for shadow in -1...1 and
// highlight in 0...1 (the amounts are clamped to those ranges). The colour is
// scaled by L'/L so hue and saturation stay; values outside 0...1 are unchanged.
void highlightShadowSpan(const float* const* in, float* out, int count, int, int, ImageSize,
                         const KernelParams& params, const void*) {
    const float shadow = std::clamp(paramOr(params, "inputShadowAmount", 0.0f), -1.0f, 1.0f);
    const float highlight = 1.0f - std::clamp(paramOr(params, "inputHighlightAmount", 1.0f), 0.0f, 1.0f);
    if (cpuHasAvx2Fma()) {
        builtin_avx2::highlightShadow(shadow, highlight, in[0], out, count);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const float* px = in[0] + 4 * i;
        float* o = out + 4 * i;
        const float l = luminance(px);
        float ratio = 1.0f;
        if (l > 1e-8f && l < 1.0f) {
            const float p = std::sqrt(l), q = 1.0f - p;
            const float shaped = std::max(0.0f, p + 0.9f * shadow * p * q * q - 0.9f * highlight * p * p * q);
            ratio = shaped * shaped / l;
        }
        for (int c = 0; c < 3; ++c) o[c] = px[c] * ratio;
        o[3] = px[3];
    }
}

#if defined(__x86_64__)
// Two pixels a register, each lane through the portable loop's operations in
// its order and no fused multiply-add (the target has none): the same floats.
// Answers the pixels it did.
__attribute__((target("avx2"))) int matrix3PairsAvx2(const std::array<Float4, 3>& columns, const float* in,
                                                     float* out, int count) {
    const __m256 c0 = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(columns[0].data()));
    const __m256 c1 = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(columns[1].data()));
    const __m256 c2 = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(columns[2].data()));
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        const __m256 p = _mm256_loadu_ps(in + 4 * i);
        const __m256 r = _mm256_permute_ps(p, 0x00), g = _mm256_permute_ps(p, 0x55), b = _mm256_permute_ps(p, 0xAA);
        const __m256 v = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(c0, r), _mm256_mul_ps(c1, g)), _mm256_mul_ps(c2, b));
        _mm256_storeu_ps(out + 4 * i, _mm256_blend_ps(v, p, 0x88));
    }
    return i;
}
#endif

// A 3x3 matrix on linear RGB (hue rotation, chromatic adaptation); alpha kept.
void matrix3Span(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams&,
                 const void* payload) {
    matrix3Pixels(static_cast<const Matrix3Payload*>(payload)->columns, in[0], out, count);
}

bool matrix3BlocksSpan(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams&,
                       const void* payload) {
    matrix3Blocks(static_cast<const Matrix3Payload*>(payload)->columns, in[0], out, count);
    return true;
}

} // namespace

void matrix3Pixels(const std::array<Float4, 3>& columns, const float* in, float* out, int count) {
    int done = 0;
#if defined(__x86_64__)
    if (cpuHasAvx2Fma()) done = matrix3PairsAvx2(columns, in, out, count);
#endif
    const simd::Float4 c0 = simd::load(columns[0].data());
    const simd::Float4 c1 = simd::load(columns[1].data());
    const simd::Float4 c2 = simd::load(columns[2].data());
    for (int i = done; i < count; ++i) {
        const float* p = in + 4 * i;
        simd::Float4 v = c0 * p[0] + c1 * p[1] + c2 * p[2];
        v[3] = p[3];
        simd::store(out + 4 * i, v);
    }
}

// The same kernels over channel blocks (PointBlockKernel): the AVX2 bodies,
// which every parameter takes.
bool saturationBlocks(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams& params,
                      const void*) {
    builtin_avx2::saturation(paramOr(params, "saturation", 1.0f), in[0], out, count, true);
    return true;
}

bool contrastBlocks(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams& params,
                    const void*) {
    builtin_avx2::contrast(paramOr(params, "contrast", 1.0f), in[0], out, count, true);
    return true;
}

bool vibranceBlocks(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams& params,
                    const void*) {
    builtin_avx2::vibrance(paramOr(params, "amount", 0.0f), in[0], out, count, true);
    return true;
}

bool highlightShadowBlocks(const float* const* in, float* out, int count, int, int, ImageSize,
                           const KernelParams& params, const void*) {
    const float shadow = std::clamp(paramOr(params, "inputShadowAmount", 0.0f), -1.0f, 1.0f);
    const float highlight = 1.0f - std::clamp(paramOr(params, "inputHighlightAmount", 1.0f), 0.0f, 1.0f);
    builtin_avx2::highlightShadow(shadow, highlight, in[0], out, count, true);
    return true;
}

#if defined(__x86_64__)
// Each channel's products and sums in matrix3Pixels's order, and no fused
// multiply-add (the target has none): the same floats.
__attribute__((target("avx2"))) void matrix3Blocks(const std::array<Float4, 3>& columns, const float* in, float* out,
                                                   int count) {
    __m256 k[3][3]; // [input channel][output channel]
    for (std::size_t j = 0; j < 3; ++j)
        for (std::size_t c = 0; c < 3; ++c) k[j][c] = _mm256_set1_ps(columns[j][c]);
    for (int i = 0; i < count; i += 8) {
        const float* p = in + 4 * i;
        float* o = out + 4 * i;
        const __m256 r = _mm256_loadu_ps(p), g = _mm256_loadu_ps(p + 8), b = _mm256_loadu_ps(p + 16);
        for (std::size_t c = 0; c < 3; ++c)
            _mm256_storeu_ps(o + 8 * c, _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(k[0][c], r), _mm256_mul_ps(k[1][c], g)),
                                                      _mm256_mul_ps(k[2][c], b)));
        _mm256_storeu_ps(o + 24, _mm256_loadu_ps(p + 24));
    }
}
#else
void matrix3Blocks(const std::array<Float4, 3>&, const float*, float*, int) {} // never called: blocks need AVX2
#endif

void registerAdjustmentPointBuiltins(KernelRegistry& registry) {
    registry.registerPointKernel(builtin::saturation, saturationSpan, {saturationBlocks, true});
    registry.registerPointKernel(builtin::contrast, contrastSpan, {contrastBlocks, true});
    registry.registerPointKernel(builtin::vibrance, vibranceSpan, {vibranceBlocks, true});
    registry.registerPointKernel(builtin::screenBlend, screenBlendSpan);
    registry.registerPointKernel(builtin::highlightShadowAdjust, highlightShadowSpan, {highlightShadowBlocks, true});
    registry.registerPointKernel(builtin::hueAdjust, matrix3Span, {matrix3BlocksSpan, true});
    registry.registerPointKernel(builtin::temperatureAndTint, matrix3Span, {matrix3BlocksSpan, true});
}

void registerAdjustmentBuiltins() {
    static const bool registered = [] {
        auto& registry = KernelRegistry::shared();
        registerAdjustmentPointBuiltins(registry);
        registerSharpenLuminanceKernel(registry);
        return true;
    }();
    (void)registered;
}

} // namespace tw
