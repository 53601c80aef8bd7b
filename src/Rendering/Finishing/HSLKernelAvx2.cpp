// "hsl_fragment" eight pixels at a time for CPUs with AVX2 and FMA; the maths is
// the portable kernel's (HSLKernel.cpp), branch for branch as lane selects. The
// sRGB curves are the Y'CbCr coders' (Avx2Pixels.h); a group with a value they cannot answer
// (NaN, infinity, beyond 128) is redone by the portable kernel.
#include "Rendering/Finishing/FinishingKernels.h"
#include "Rendering/Finishing/HSLBands.h"

#if defined(__x86_64__)
#include "Rendering/Finishing/Avx2Pixels.h"

namespace tw::finishing {

namespace {

using namespace avx2;

// `inverseWidth` and `neutral` (all bits set for a neutral band) are derived per span.
struct BandRegisters {
    // One register per setting with one lane per band, so a lane number held in a band index picks
    // that band's value with a single permute.
    __m256 centre, inverseWidth, hueBase, hueDelta, satBase, satDelta, lumBase, lumDelta, neutral;
};

// The neutral flags become 0 or -1, since -1 has all bits set and can be used directly as a lane
// mask. Inverting the widths here costs one division per span and leaves a multiplication per
// pixel.
TW_AVX2 BandRegisters loadBands(const HSLBands& b) {
    alignas(32) int neutral[8];
    for (int k = 0; k < 8; ++k) neutral[k] = b.neutral[k] ? -1 : 0;
    return {_mm256_loadu_ps(b.centre),
            _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_loadu_ps(b.width)),
            _mm256_loadu_ps(b.hueBase),
            _mm256_loadu_ps(b.hueDelta),
            _mm256_loadu_ps(b.satBase),
            _mm256_loadu_ps(b.satDelta),
            _mm256_loadu_ps(b.lumBase),
            _mm256_loadu_ps(b.lumDelta),
            _mm256_castsi256_ps(_mm256_load_si256(reinterpret_cast<const __m256i*>(neutral)))};
}

// The blend looks only at the sign bit of each mask lane, so a mask has to be a comparison result
// or another all-or-nothing pattern.
TW_AVX2 inline __m256 select(__m256 mask, __m256 whenTrue, __m256 whenFalse) {
    return _mm256_blendv_ps(whenFalse, whenTrue, mask);
}

// Eight pixels of four floats are 32 floats, moved in four loads. Input and output share one
// layout, so the copy need not know which it is.
TW_AVX2 inline void copyPixels(const float* in, float* out) {
    for (int i = 0; i < 32; i += 8) _mm256_storeu_ps(out + i, _mm256_loadu_ps(in + i));
}

// Hue in degrees [0, 360); lanes without chroma give garbage the caller drops.
TW_AVX2 inline __m256 hueDegrees(__m256 r, __m256 g, __m256 b, __m256 max, __m256 d) {
    // Red is tested before green, so ties go to red. Yellow (1, 1, 0) counts as red with
    // difference 1 and gives 60 degrees.
    const __m256 isRed = _mm256_cmp_ps(max, r, _CMP_EQ_OQ), isGreen = _mm256_cmp_ps(max, g, _CMP_EQ_OQ);
    const __m256 difference = select(isRed, _mm256_sub_ps(g, b), select(isGreen, _mm256_sub_ps(b, r), _mm256_sub_ps(r, g)));
    const __m256 sector = select(isRed, _mm256_setzero_ps(), select(isGreen, _mm256_set1_ps(2.0f), _mm256_set1_ps(4.0f)));
    const __m256 h = _mm256_mul_ps(_mm256_fmadd_ps(difference, reciprocal(d), sector), _mm256_set1_ps(60.0f));
    // Only the red sector can go negative, when blue exceeds green: magenta (1, 0, 1) gives -1,
    // then -60, then 300.
    return _mm256_add_ps(h, _mm256_and_ps(_mm256_cmp_ps(h, _mm256_setzero_ps(), _CMP_LT_OQ), _mm256_set1_ps(360.0f)));
}

// The band of each hue: how many band starts after the first it has passed.
TW_AVX2 inline __m256i bandIndex(__m256 h, const HSLBands& bands) {
    __m256i index = _mm256_setzero_si256();
    // Starts at 1 because band 0 needs no test: a hue that has passed no later start stays there.
    // Counting the starts passed gives the right band only while the centres ascend.
    for (int k = 1; k < 8; ++k) {
        const __m256 passed = _mm256_cmp_ps(h, _mm256_set1_ps(bands.centre[k]), _CMP_GE_OQ);
        // A passed lane is all ones, which is -1 as an integer, so subtracting it adds one. The
        // index stays within 0 to 7 and is a valid permute lane.
        index = _mm256_sub_epi32(index, _mm256_castps_si256(passed));
    }
    return index;
}

// One RGB channel of an HSL colour, l - a * max(-1, min(k - 3, 9 - k, 1)) with k = n + hue / 30
// modulo 12. For hue 0 and l = a = 0.5, n = 0 gives k = 0 and the channel 1, while n = 8 gives k =
// 8 and the channel 0.
TW_AVX2 inline __m256 hslChannel(__m256 n, __m256 hOver30, __m256 a, __m256 l) {
    const __m256 twelve = _mm256_set1_ps(12.0f);
    __m256 k = _mm256_add_ps(n, hOver30);
    // Two conditional subtractions stand in for the modulo and bring a k from 0 to below 36 under
    // 12. With n = 8 and hue 300, k is 18 and becomes 6.
    for (int i = 0; i < 2; ++i)
        k = _mm256_sub_ps(k, _mm256_and_ps(_mm256_cmp_ps(k, twelve, _CMP_GE_OQ), twelve));
    const __m256 inner = _mm256_min_ps(_mm256_min_ps(_mm256_sub_ps(k, _mm256_set1_ps(3.0f)),
                                                     _mm256_sub_ps(_mm256_set1_ps(9.0f), k)),
                                       _mm256_set1_ps(1.0f));
    return _mm256_fnmadd_ps(a, _mm256_max_ps(_mm256_set1_ps(-1.0f), inner), l);
}

// Eight pixels; false when a lane needs the portable kernel.
template <bool Blocks>
TW_AVX2 bool adjust8(const BandRegisters& br, const HSLBands& bands, const SrgbCurves8& srgb, const float* in,
                     float* out) {
    const Pixels8 p = loadGroup<Blocks>(in);
    // The three encodes share this mask, so a single test covers all channels. That test comes
    // before anything is written, so a refused group leaves the output untouched.
    __m256 encoded = allAnswered();
    const __m256 er = srgbEncode(srgb, p.r, encoded), eg = srgbEncode(srgb, p.g, encoded), eb = srgbEncode(srgb, p.b, encoded);
    if (unanswered(encoded)) return false;
    // The HSL maths needs channels within 0 to 1. The unclamped values are kept as well, because
    // the part cut off here is added back at the end.
    const __m256 r = clamp01(er), g = clamp01(eg), b = clamp01(eb);
    const __m256 max = _mm256_max_ps(_mm256_max_ps(r, g), b), min = _mm256_min_ps(_mm256_min_ps(r, g), b);
    const __m256 one = _mm256_set1_ps(1.0f);
    __m256 changed = _mm256_cmp_ps(_mm256_sub_ps(max, min), _mm256_set1_ps(1e-6f), _CMP_GT_OQ);
    // A group of greys has no hue to adjust, and copying it keeps the input bits exactly, with no
    // trip through the sRGB curves.
    if (_mm256_movemask_ps(changed) == 0) {
        copyPixels(in, out);
        return true;
    }
    const __m256 d = select(changed, _mm256_sub_ps(max, min), one); // greys divide by 1 and are dropped
    const __m256 h = hueDegrees(r, g, b, max, d);
    const __m256i k = bandIndex(h, bands);
    // Greys and the hues of neutral bands keep their pixel.
    changed = _mm256_andnot_ps(_mm256_permutevar8x32_ps(br.neutral, k), changed);
    // This second exit catches groups whose coloured pixels all lie in neutral bands. The lane
    // bits are used again below to decide whether a failed decode matters.
    const int changedLanes = _mm256_movemask_ps(changed);
    if (changedLanes == 0) {
        copyPixels(in, out);
        return true;
    }
    const __m256 l = _mm256_mul_ps(_mm256_set1_ps(0.5f), _mm256_add_ps(max, min));
    const __m256 absMask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
    // HSL saturation is d / (1 - |2l - 1|), with the absolute value taken by clearing the sign
    // bit. For (0.8, 0.4, 0.4), d is 0.4, l is 0.6, the spread is 0.8 and the saturation 0.5.
    const __m256 spread = _mm256_sub_ps(one, _mm256_and_ps(absMask, _mm256_fmsub_ps(_mm256_set1_ps(2.0f), l, one)));
    const __m256 sat = _mm256_mul_ps(d, reciprocal(select(changed, spread, one)));

    // The position of the hue in its band, 0 at the centre and 1 one width further on. Each
    // setting is then base + t * delta, so it runs linearly between those two points.
    const __m256 t = _mm256_mul_ps(_mm256_sub_ps(h, _mm256_permutevar8x32_ps(br.centre, k)),
                                   _mm256_permutevar8x32_ps(br.inverseWidth, k));
    auto blend = [&](__m256 base, __m256 delta) TW_AVX2 {
        return _mm256_fmadd_ps(t, _mm256_permutevar8x32_ps(delta, k), _mm256_permutevar8x32_ps(base, k));
    };
    const __m256 shift = blend(br.hueBase, br.hueDelta);
    const __m256 dSat = blend(br.satBase, br.satDelta);
    const __m256 dLum = blend(br.lumBase, br.lumDelta);

    const __m256 full = _mm256_set1_ps(360.0f);
    // One turn added or taken away is enough while the shift stays within 360 degrees either way:
    // 350 + 30 becomes 20. The upper test runs second, so a tiny negative hue that rounds to 360
    // after the addition still ends at 0.
    __m256 h2 = _mm256_add_ps(h, shift);
    h2 = _mm256_add_ps(h2, _mm256_and_ps(_mm256_cmp_ps(h2, _mm256_setzero_ps(), _CMP_LT_OQ), full));
    h2 = _mm256_sub_ps(h2, _mm256_and_ps(_mm256_cmp_ps(h2, full, _CMP_GE_OQ), full));
    const __m256 s2 = clamp01(_mm256_mul_ps(sat, _mm256_add_ps(one, dSat)));
    // The lightness change is scaled by the old saturation and by the room left towards black or
    // white, so near-greys hardly move. With l = 0.6, saturation 0.5 and a change of 0.5, the
    // result is 0.6 + 0.25 * 0.4 = 0.7.
    const __m256 l2 = _mm256_fmadd_ps(_mm256_mul_ps(dLum, sat), _mm256_min_ps(l, _mm256_sub_ps(one, l)), l);
    const __m256 a2 = _mm256_mul_ps(s2, _mm256_min_ps(l2, _mm256_sub_ps(one, l2)));
    const __m256 hOver30 = _mm256_mul_ps(h2, _mm256_set1_ps(1.0f / 30.0f));

    // Adds the difference between the new and the old clamped channel to the unclamped value, so
    // the excess beyond 0 to 1 survives. A channel of 1.3 clamps to 1, and if the new one is 0.9
    // the result is 1.2.
    auto shifted = [&](float n, __m256 value, __m256 clamped) TW_AVX2 {
        return _mm256_sub_ps(_mm256_add_ps(value, hslChannel(_mm256_set1_ps(n), hOver30, a2, l2)), clamped);
    };
    const __m256 sr = shifted(0.0f, er, r), sg = shifted(8.0f, eg, g), sb = shifted(4.0f, eb, b);
    // Groups that pass this test decode without an answered mask and need no check before the
    // store. Unchanged lanes take the loaded pixel instead of a round trip, and alpha passes
    // through.
    if (decodableInLowOctaves(srgb, sr, sg, sb)) {
        storeGroup<Blocks>(out, {select(changed, srgbDecodeInLowOctaves(srgb, sr), p.r),
                          select(changed, srgbDecodeInLowOctaves(srgb, sg), p.g),
                          select(changed, srgbDecodeInLowOctaves(srgb, sb), p.b), p.a});
        return true;
    }
    __m256 decoded = allAnswered();
    const Pixels8 o{select(changed, srgbDecode(srgb, sr, decoded), p.r), select(changed, srgbDecode(srgb, sg, decoded), p.g),
                    select(changed, srgbDecode(srgb, sb, decoded), p.b), p.a};
    // Only lanes that take the decoded value count, so an unanswered lane that keeps its pixel
    // does not force the group onto the portable kernel. The return comes before the store.
    if (unanswered(decoded) & changedLanes) return false;
    storeGroup<Blocks>(out, o);
    return true;
}

// `Blocks` picks the pixel layout at compile time for both the load and the store. The band
// registers and curves are set up once here and shared by all groups of the call.
template <bool Blocks>
TW_AVX2 void hslGroups(const HSLBands& bands, const float* in, float* out, int count) {
    const BandRegisters br = loadBands(bands);
    const SrgbCurves8 srgb = srgbCurves();
    runGroups<Blocks>(
        in, out, count, [&](const float* from, float* to) TW_AVX2 { return adjust8<Blocks>(br, bands, srgb, from, to); },
        [&](const float* from, float* to, int n) { hslSpanPortable(bands, from, to, n); });
}

} // namespace

// Nothing here tests the CPU, so the caller must already know that AVX2 and FMA are present.
TW_AVX2 void hslSpanAvx2(const HSLBands& bands, const float* in, float* out, int count) {
    hslGroups<false>(bands, in, out, count);
}

TW_AVX2 void hslBlocksAvx2(const HSLBands& bands, const float* in, float* out, int count) {
    hslGroups<true>(bands, in, out, count);
}

} // namespace tw::finishing

#else

namespace tw::finishing {
void hslSpanAvx2(const HSLBands& bands, const float* in, float* out, int count) { hslSpanPortable(bands, in, out, count); }
void hslBlocksAvx2(const HSLBands&, const float*, float*, int) {} // never called: blocks need AVX2
} // namespace tw::finishing

#endif
