// The adjustment kernels eight pixels at a time; their maths and its reasons
// are documented beside the portable kernels (VignetteKernel.cpp,
// HighlightKernels.cpp, BlacksWhitesKernel.cpp). Compiled with -mavx2 -mfma on
// x86-64 only; it includes nothing with inline code but Avx2Lanes.h.
#include "Rendering/Adjustments/AdjustmentKernelsAvx2.h"

#if defined(__AVX2__) && defined(__FMA__)
#include "Platform/Image/Avx2Lanes.h"

#include <cmath>

namespace tw::adjustments_avx2 {

using namespace tw::avx2;

void vignette(const VignetteConstants& k, const float* in, float* out, int count, int x, int y) {
    const __m256 inner = splat(k.inner), inverseSpan = splat(k.inverseSpan);
    const __m256 scale = splat(k.invHalfDiagonal);
    const float dyScalar = (static_cast<float>(y) + 0.5f - k.centreY) * k.invHalfDiagonal;
    const __m256 dy2 = splat(dyScalar * dyScalar);
    const __m256 firstX = _mm256_add_ps(splat(static_cast<float>(x) + 0.5f - k.centreX), laneOffsets());
    const __m256 one = splat(1.0f);
    const bool darken = k.amount >= 0.0f;
    const __m256 exponentScale = splat(-2.0f * k.amount), liftScale = splat(-0.5f * k.amount);
    // A squared distance at most this has its root at most `inner`, so w is 0
    // and a darkening gain exactly 1: a group of such pixels (the clear centre,
    // a third of a frame or more) keeps its floats without a root or a power.
    float clearSquared = k.inner * k.inner;
    while (clearSquared > 0.0f && std::sqrt(clearSquared) > k.inner) clearSquared = std::nextafter(clearSquared, 0.0f);
    const __m256 clear = splat(clearSquared);
    forEachGroup(in, out, count, [&](Pixels8& v, int i) {
        const __m256 dx = _mm256_mul_ps(_mm256_add_ps(firstX, splat(static_cast<float>(i))), scale);
        const __m256 d2 = _mm256_fmadd_ps(dx, dx, dy2);
        if (darken && _mm256_movemask_ps(_mm256_cmp_ps(d2, clear, _CMP_LE_OQ)) == 0xFF) return;
        const __m256 w = smoothstep(inner, inverseSpan, _mm256_sqrt_ps(d2));
        if (darken) {
            const __m256 gain = exp2(_mm256_mul_ps(exponentScale, w));
            v.r = _mm256_mul_ps(v.r, gain);
            v.g = _mm256_mul_ps(v.g, gain);
            v.b = _mm256_mul_ps(v.b, gain);
            return;
        }
        const __m256 lift = _mm256_mul_ps(liftScale, w);
        auto lighten = [&](__m256 c) {
            return select(_mm256_cmp_ps(c, one, _CMP_LT_OQ), _mm256_fmadd_ps(_mm256_sub_ps(one, c), lift, c), c);
        };
        v.r = lighten(v.r);
        v.g = lighten(v.g);
        v.b = lighten(v.b);
    });
}

void highlightAdjust(float amount, const float* in, float* out, int count) {
    const __m256 a = splat(amount), quarter = splat(0.25f), zero = _mm256_setzero_ps();
    const __m256 edge0 = splat(0.5f), inverseSpan = splat(2.0f);
    forEachGroup(in, out, count, [&](Pixels8& v, int) {
        const __m256 l = luminance(v);
        const __m256 bright = _mm256_cmp_ps(l, quarter, _CMP_GT_OQ);
        // A group with no bright pixel has every gain 1: its floats as they are.
        if (_mm256_movemask_ps(bright) == 0) return;
        const __m256 weight = _mm256_and_ps(bright, smoothstep(edge0, inverseSpan, _mm256_sqrt_ps(_mm256_max_ps(l, zero))));
        const __m256 gain = select(_mm256_cmp_ps(weight, zero, _CMP_GT_OQ), exp2(_mm256_mul_ps(a, weight)), splat(1.0f));
        v.r = _mm256_mul_ps(v.r, gain);
        v.g = _mm256_mul_ps(v.g, gain);
        v.b = _mm256_mul_ps(v.b, gain);
    });
}

namespace {

__m256 blacksWhitesChannel(const BlacksWhitesConstants& k, __m256 v) {
    const __m256 zero = _mm256_setzero_ps(), one = splat(1.0f);
    const __m256 e = _mm256_sqrt_ps(_mm256_max_ps(v, zero));
    const __m256 q = _mm256_min_ps(e, one), r = _mm256_sub_ps(one, q);
    __m256 low, high;
    if (k.square) {
        low = _mm256_mul_ps(r, r);
        high = _mm256_mul_ps(q, q);
    } else {
        const __m256 f = splat(k.footprint);
        low = pow01(r, f);
        high = pow01(q, f);
    }
    const __m256 shifted =
        _mm256_max_ps(zero, _mm256_fmadd_ps(splat(k.blacks), low, _mm256_fmadd_ps(splat(k.whites), high, e)));
    const __m256 positive = _mm256_mul_ps(shifted, shifted);
    const __m256 result = select(_mm256_cmp_ps(v, zero, _CMP_GE_OQ), positive, v);
    // Below zero only a lift applies, on the odd perceptual scale; most groups
    // have no such value and skip its curves.
    const __m256 below = _mm256_cmp_ps(v, zero, _CMP_LT_OQ);
    if (_mm256_movemask_ps(below) == 0) return result;
    const __m256 negative = linearFromPerceptual(_mm256_add_ps(perceptual(v), splat(k.lift)));
    return select(below, negative, result);
}

} // namespace

void blacksWhites(const BlacksWhitesConstants& k, const float* in, float* out, int count) {
    forEachGroup(in, out, count, [&](Pixels8& v, int) {
        v.r = blacksWhitesChannel(k, v.r);
        v.g = blacksWhitesChannel(k, v.g);
        v.b = blacksWhitesChannel(k, v.b);
    });
}

} // namespace tw::adjustments_avx2

#else

// Never called where the CPU check fails; defined so non-x86 builds link.
namespace tw::adjustments_avx2 {
void vignette(const VignetteConstants&, const float*, float*, int, int, int) {}
void highlightAdjust(float, const float*, float*, int) {}
void blacksWhites(const BlacksWhitesConstants&, const float*, float*, int) {}
} // namespace tw::adjustments_avx2

#endif
