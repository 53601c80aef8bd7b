// "ColorWheelsFragment" eight pixels at a time for CPUs with AVX2 and FMA; the
// maths is the portable kernel's (ColorWheelsKernel.cpp, Oklab.h). The cube root
// is Oklab.h's: a bit-level first guess (here the exponent division is done in
// float, which moves the guess by far less than its own 5 % error) and two
// Halley steps, their quotients taken by reciprocals, within a few float steps
// after the second. Cone responses under 1e-30 give 0 (the true root is below
// 1e-10); a group holding a value past 1e30, an infinity or a NaN is redone by
// the portable kernel.
#include "Rendering/Finishing/ColorWheelsPushes.h"
#include "Rendering/Finishing/FinishingKernels.h"

#if defined(__x86_64__)
#include "Rendering/Finishing/Avx2Pixels.h"

namespace tw::finishing {

namespace {

using namespace avx2;

TW_AVX2 inline __m256 fmadd3(float a, __m256 x, float b, __m256 y, float c, __m256 z) {
    return _mm256_fmadd_ps(_mm256_set1_ps(a), x, _mm256_fmadd_ps(_mm256_set1_ps(b), y, _mm256_mul_ps(_mm256_set1_ps(c), z)));
}

// Odd cube root; `answered` loses the lanes outside the range it answers.
TW_AVX2 inline __m256 cubeRoot(__m256 x, __m256& answered) {
    const __m256 signMask = _mm256_set1_ps(-0.0f);
    const __m256 a = _mm256_andnot_ps(signMask, x);
    const __m256 tiny = _mm256_cmp_ps(a, _mm256_set1_ps(1e-30f), _CMP_LE_OQ);
    answered = _mm256_and_ps(answered, _mm256_or_ps(tiny, _mm256_cmp_ps(a, _mm256_set1_ps(1e30f), _CMP_LT_OQ)));
    const __m256 bits = _mm256_cvtepi32_ps(_mm256_castps_si256(a));
    __m256 y = _mm256_castsi256_ps(_mm256_add_epi32(_mm256_cvttps_epi32(_mm256_mul_ps(bits, _mm256_set1_ps(1.0f / 3.0f))),
                                                    _mm256_set1_epi32(709921077)));
    const __m256 two = _mm256_set1_ps(2.0f);
    // The first step's quotient needs only the bare reciprocal estimate: its
    // 4e-4 joins the guess's 5 % error, which the second step cubes away. The
    // second is written as y + y (a - y³) / (2 y³ + a): its quotient is a
    // correction of a few 1e-4, so the bare estimate's 4e-4 of it is below a
    // float step of y, and no Newton step is needed for the reciprocal there
    // either. Six divisions a group were a third of the grade's time.
    {
        const __m256 y3 = _mm256_mul_ps(_mm256_mul_ps(y, y), y);
        y = _mm256_mul_ps(_mm256_mul_ps(y, _mm256_fmadd_ps(two, a, y3)), _mm256_rcp_ps(_mm256_fmadd_ps(two, y3, a)));
    }
    {
        const __m256 y2 = _mm256_mul_ps(y, y);
        const __m256 excess = _mm256_fnmadd_ps(y2, y, a); // a - y³, with one rounding fewer
        const __m256 denominator = _mm256_fmadd_ps(two, _mm256_mul_ps(y2, y), a);
        y = _mm256_fmadd_ps(_mm256_mul_ps(y, excess), _mm256_rcp_ps(denominator), y);
    }
    return _mm256_or_ps(_mm256_andnot_ps(tiny, y), _mm256_and_ps(x, signMask));
}

TW_AVX2 inline __m256 smoothstep(float edge0, float edge1, __m256 x) {
    const __m256 t = clamp01(_mm256_mul_ps(_mm256_sub_ps(x, _mm256_set1_ps(edge0)), _mm256_set1_ps(1.0f / (edge1 - edge0))));
    return _mm256_mul_ps(_mm256_mul_ps(t, t), _mm256_fnmadd_ps(_mm256_set1_ps(2.0f), t, _mm256_set1_ps(3.0f)));
}

TW_AVX2 inline __m256 cube(__m256 v) { return _mm256_mul_ps(_mm256_mul_ps(v, v), v); }

// The weighted sum over the wheels: midtones take what shadows and highlights leave.
struct Push {
    __m256 mid, shadowOverMid, highlightOverMid;
};

TW_AVX2 inline Push pushOf(const float* w) {
    return {_mm256_set1_ps(w[1] + w[3]), _mm256_set1_ps(w[0] - w[1]), _mm256_set1_ps(w[2] - w[1])};
}

TW_AVX2 inline __m256 weighted(const Push& p, __m256 ws, __m256 wh) {
    return _mm256_fmadd_ps(ws, p.shadowOverMid, _mm256_fmadd_ps(wh, p.highlightOverMid, p.mid));
}

template <bool Blocks>
TW_AVX2 bool grade8(const Push& pa, const Push& pb, const Push& pl, const float* in, float* out) {
    const Pixels8 p = loadGroup<Blocks>(in);
    __m256 answered = allAnswered();
    const __m256 l = cubeRoot(fmadd3(0.4122214708f, p.r, 0.5363325363f, p.g, 0.0514459929f, p.b), answered);
    const __m256 m = cubeRoot(fmadd3(0.2119034982f, p.r, 0.6806995451f, p.g, 0.1073969566f, p.b), answered);
    const __m256 s = cubeRoot(fmadd3(0.0883024619f, p.r, 0.2817188376f, p.g, 0.6299787005f, p.b), answered);
    if (unanswered(answered)) return false;
    const __m256 L = fmadd3(0.2104542553f, l, 0.7936177850f, m, -0.0040720468f, s);
    const __m256 A = fmadd3(1.9779984951f, l, -2.4285922050f, m, 0.4505937099f, s);
    const __m256 B = fmadd3(0.0259040371f, l, 0.7827717662f, m, -0.8086757660f, s);

    const __m256 tone = clamp01(L);
    const __m256 ws = _mm256_sub_ps(_mm256_set1_ps(1.0f), smoothstep(0.15f, 0.55f, tone));
    const __m256 wh = smoothstep(0.55f, 0.95f, tone);
    const __m256 lightness = _mm256_max_ps(_mm256_add_ps(L, weighted(pl, ws, wh)), _mm256_min_ps(L, _mm256_setzero_ps()));
    const __m256 fade = clamp01(_mm256_mul_ps(lightness, _mm256_set1_ps(10.0f)));
    const __m256 a = _mm256_fmadd_ps(weighted(pa, ws, wh), fade, A);
    const __m256 b = _mm256_fmadd_ps(weighted(pb, ws, wh), fade, B);

    const __m256 l3 = cube(_mm256_fmadd_ps(_mm256_set1_ps(0.3963377774f), a, _mm256_fmadd_ps(_mm256_set1_ps(0.2158037573f), b, lightness)));
    const __m256 m3 = cube(_mm256_fnmadd_ps(_mm256_set1_ps(0.1055613458f), a, _mm256_fnmadd_ps(_mm256_set1_ps(0.0638541728f), b, lightness)));
    const __m256 s3 = cube(_mm256_fnmadd_ps(_mm256_set1_ps(0.0894841775f), a, _mm256_fnmadd_ps(_mm256_set1_ps(1.2914855480f), b, lightness)));
    storeGroup<Blocks>(out, {fmadd3(4.0767416621f, l3, -3.3077115913f, m3, 0.2309699292f, s3),
                      fmadd3(-1.2684380046f, l3, 2.6097574011f, m3, -0.3413193965f, s3),
                      fmadd3(-0.0041960863f, l3, -0.7034186147f, m3, 1.7076147010f, s3), p.a});
    return true;
}

template <bool Blocks>
TW_AVX2 void wheelGroups(const WheelPushes& pushes, const float* in, float* out, int count) {
    const Push pa = pushOf(pushes.pushA), pb = pushOf(pushes.pushB), pl = pushOf(pushes.lum);
    runGroups<Blocks>(
        in, out, count, [&](const float* from, float* to) TW_AVX2 { return grade8<Blocks>(pa, pb, pl, from, to); },
        [&](const float* from, float* to, int n) { colorWheelsSpanPortable(pushes, from, to, n); });
}

} // namespace

TW_AVX2 void colorWheelsSpanAvx2(const WheelPushes& pushes, const float* in, float* out, int count) {
    wheelGroups<false>(pushes, in, out, count);
}

TW_AVX2 void colorWheelsBlocksAvx2(const WheelPushes& pushes, const float* in, float* out, int count) {
    wheelGroups<true>(pushes, in, out, count);
}

} // namespace tw::finishing

#else

namespace tw::finishing {
void colorWheelsSpanAvx2(const WheelPushes& pushes, const float* in, float* out, int count) {
    colorWheelsSpanPortable(pushes, in, out, count);
}
void colorWheelsBlocksAvx2(const WheelPushes&, const float*, float*, int) {} // never called: blocks need AVX2
} // namespace tw::finishing

#endif
