#include "Platform/Image/Avx2Channels.h"
#include "Platform/Image/CpuFeatures.h"
#include "Platform/Image/KernelParamAccess.h"
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/SimdFloat4.h"
#include "Platform/Image/ToneMath.h"
#include "Rendering/Adjustments/AdjustmentKernels.h"
#include "Rendering/Adjustments/StretchedSampling.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tw {

namespace {

// Positive and finite, else 0: a glow only ever adds light, and a NaN pixel must not spread.
float light(float v) { return v > 0.0f && v < 3.0e38f ? v : 0.0f; }

struct Knee {
    float low, high, centre, emphasis;
    // The share of a value above the knee: smoothstep over centre +- width, with
    // the part above the centre emphasised by 1 + emphasis * (v - centre).
    float operator()(float v) const { return tone::smoothstep(low, high, v) * (1.0f + emphasis * std::max(v - centre, 0.0f)); }
};

// The extract's constants, as the per-pixel loops use them.
struct ExtractSettings {
    Knee knee;
    Float2 cross;
    bool scalar;
};

void extractPixels(const ExtractSettings& e, const StretchedRow& source, const StretchedColumn* columns, float* o,
                   int first, int end) {
    for (int col = first; col < end; ++col) {
        const simd::Float4 s = stretched::sample(source, columns[static_cast<std::size_t>(col)]);
        float v[3] = {light(s[0]), light(s[1]), light(s[2])};
        if (e.scalar) {
            const float k = e.knee(tone::luminance(v));
            for (float& c : v) c *= k;
        } else {
            for (float& c : v) c *= e.knee(c);
        }
        float* p = o + 4 * static_cast<std::size_t>(col);
        p[0] = v[0] + e.cross[0] * v[1] + e.cross[1] * v[2];
        p[1] = v[1] + e.cross[1] * v[2];
        p[2] = v[2];
        p[3] = 1.0f;
    }
}

#if defined(__x86_64__)
// The extract eight pixels at a time: the samples as the portable code takes
// them, four floats each, then the knee and the blend one register per
// channel. The portable operations in the portable order, with the same
// choices on NaN, and no fused multiply-add (the target has none), so both
// paths give the same floats. Answers the columns it did.
__attribute__((target("avx2"), always_inline)) inline __m256 lightAvx2(__m256 v) {
    const __m256 inRange = _mm256_and_ps(_mm256_cmp_ps(v, _mm256_setzero_ps(), _CMP_GT_OQ),
                                         _mm256_cmp_ps(v, _mm256_set1_ps(3.0e38f), _CMP_LT_OQ));
    return _mm256_and_ps(inRange, v);
}

__attribute__((target("avx2"), always_inline)) inline __m256 kneeAvx2(const Knee& knee, __m256 v) {
    __m256 step;
    if (!(knee.high > knee.low)) {
        step = _mm256_and_ps(_mm256_cmp_ps(v, _mm256_set1_ps(knee.low), _CMP_GE_OQ), _mm256_set1_ps(1.0f));
    } else {
        // std::clamp(x, 0, 1): x < 0 ? 0 : (1 < x ? 1 : x).
        __m256 t = _mm256_div_ps(_mm256_sub_ps(v, _mm256_set1_ps(knee.low)), _mm256_set1_ps(knee.high - knee.low));
        t = _mm256_blendv_ps(t, _mm256_setzero_ps(), _mm256_cmp_ps(t, _mm256_setzero_ps(), _CMP_LT_OQ));
        t = _mm256_blendv_ps(t, _mm256_set1_ps(1.0f), _mm256_cmp_ps(_mm256_set1_ps(1.0f), t, _CMP_LT_OQ));
        step = _mm256_mul_ps(_mm256_mul_ps(t, t), _mm256_sub_ps(_mm256_set1_ps(3.0f), _mm256_mul_ps(_mm256_set1_ps(2.0f), t)));
    }
    // std::max(d, 0) keeps d unless d < 0, as max_ps(0, d) does.
    const __m256 above = _mm256_max_ps(_mm256_setzero_ps(), _mm256_sub_ps(v, _mm256_set1_ps(knee.centre)));
    return _mm256_mul_ps(step, _mm256_add_ps(_mm256_set1_ps(1.0f), _mm256_mul_ps(_mm256_set1_ps(knee.emphasis), above)));
}

// Each column's weight four times, so a pair of columns' weights is one load
// instead of two broadcasts and an insert for every pixel pair of every row.
void pairWeights(const StretchedColumn* columns, int count, std::vector<float>& weights) {
    weights.resize(4 * static_cast<std::size_t>(count));
    for (int c = 0; c < count; ++c) std::fill_n(weights.begin() + 4 * c, 4, columns[static_cast<std::size_t>(c)].t);
}

// Eight columns whose samples are neighbouring pixels of the input (an exact
// halving: each column reads pixels 2x and 2x + 1), as [first, end) in groups
// of eight from the first group that is so to the last.
struct SideBySideGroups {
    int first = 0, end = 0;
};

bool groupIsSideBySide(const StretchedColumn* columns) {
    for (std::uint32_t i = 0; i < 8; ++i)
        if (columns[i].left != columns[0].left + 8 * i || columns[i].right != columns[0].left + 8 * i + 4) return false;
    return true;
}

SideBySideGroups sideBySideGroups(const StretchedColumn* columns, int count) {
    const int groups = count / 8;
    int first = 0;
    while (first < groups && !groupIsSideBySide(columns + 8 * first)) ++first;
    int end = first;
    while (end < groups && groupIsSideBySide(columns + 8 * end)) ++end;
    return {first, end};
}

// Columns c and c + 1 of a side-by-side group, both rows' pixel pairs by two
// loads each; `t` holds their column weights (pairWeights). The same lerps as
// stretched::sample, lane by lane.
__attribute__((target("avx2"), always_inline)) inline __m256 sampleSideBySide(const StretchedRow& r, std::uint32_t left,
                                                                              __m256 t, __m256 rowT) {
    auto rowPair = [&](const float* row) __attribute__((target("avx2"), always_inline)) {
        const __m256 a = _mm256_loadu_ps(row + left), b = _mm256_loadu_ps(row + left + 8);
        const __m256 l = _mm256_permute2f128_ps(a, b, 0x20), rr = _mm256_permute2f128_ps(a, b, 0x31);
        return _mm256_add_ps(l, _mm256_mul_ps(_mm256_sub_ps(rr, l), t));
    };
    const __m256 upper = rowPair(r.top), lower = rowPair(r.bottom);
    return _mm256_add_ps(upper, _mm256_mul_ps(_mm256_sub_ps(lower, upper), rowT));
}

bool cpuHasF16cConversions() {
    static const bool has = __builtin_cpu_supports("f16c");
    return has;
}

// The same from an input kept as halves (`top`, `bottom`: the two rows'),
// each row's four pixels turned into floats by the instruction halvesToFloats
// uses, so the samples are the converted rows'.
__attribute__((target("avx2,f16c"), always_inline)) inline __m256 sampleSideBySideHalves(const std::uint16_t* top,
                                                                                        const std::uint16_t* bottom,
                                                                                        std::uint32_t left, __m256 t,
                                                                                        __m256 rowT) {
    auto rowPair = [&](const std::uint16_t* row) __attribute__((target("avx2,f16c"), always_inline)) {
        const __m256 a = _mm256_cvtph_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + left)));
        const __m256 b = _mm256_cvtph_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + left + 8)));
        const __m256 l = _mm256_permute2f128_ps(a, b, 0x20), rr = _mm256_permute2f128_ps(a, b, 0x31);
        return _mm256_add_ps(l, _mm256_mul_ps(_mm256_sub_ps(rr, l), t));
    };
    const __m256 upper = rowPair(top), lower = rowPair(bottom);
    return _mm256_add_ps(upper, _mm256_mul_ps(_mm256_sub_ps(lower, upper), rowT));
}

// The input's two rows as halves, for the side-by-side groups of an input kept so.
struct HalfRows {
    const std::uint16_t* top = nullptr;
    const std::uint16_t* bottom = nullptr;
};

// The two rows as floats in `rows` (room for both) for the columns outside
// the side-by-side groups only, which the vector groups and the portable tail
// sample there; the groups read the halves themselves, so a 4K picture's rows
// are no longer converted whole into floats first.
StretchedRow floatsOutsideGroups(const KernelInput& input, HalfRows half, float t, const StretchedColumn* columns,
                                 SideBySideGroups sideBySide, int count, std::vector<float>& rows) {
    const auto floats = static_cast<std::size_t>(input.width) * 4;
    if (rows.size() < 2 * floats) rows.resize(2 * floats);
    const auto convert = [&](int first, int end) {
        if (first >= end) return;
        const std::size_t from = columns[static_cast<std::size_t>(first)].left;
        const std::size_t to = columns[static_cast<std::size_t>(end - 1)].right + 4;
        halvesToFloats(half.top + from, rows.data() + from, to - from);
        halvesToFloats(half.bottom + from, rows.data() + floats + from, to - from);
    };
    convert(0, 8 * sideBySide.first);
    convert(8 * sideBySide.end, count);
    return {rows.data(), rows.data() + floats, t};
}

// `halves`: the side-by-side groups read `half` (the other columns `source`).
template <bool halves>
__attribute__((target("avx2,f16c"))) int extractPixelsAvx2(const ExtractSettings& e, const StretchedRow& source,
                                                           HalfRows half, const StretchedColumn* columns,
                                                           const float* weights, SideBySideGroups sideBySide, float* o,
                                                           int count) {
    const __m256 lumaR = _mm256_set1_ps(tone::kLumaR), lumaG = _mm256_set1_ps(tone::kLumaG);
    const __m256 lumaB = _mm256_set1_ps(tone::kLumaB);
    const __m256 crossA = _mm256_set1_ps(e.cross[0]), crossB = _mm256_set1_ps(e.cross[1]);
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 rowT = _mm256_set1_ps(source.t);
    int col = 0;
    for (; col + 8 <= count; col += 8) {
        __m256 pairs[4];
        const int group = col / 8;
        if (group >= sideBySide.first && group < sideBySide.end) {
            for (int k = 0; k < 4; ++k) {
                const auto c = static_cast<std::size_t>(col + 2 * k);
                if constexpr (halves)
                    pairs[k] = sampleSideBySideHalves(half.top, half.bottom, columns[c].left,
                                                      _mm256_loadu_ps(weights + 4 * c), rowT);
                else
                    pairs[k] = sampleSideBySide(source, columns[c].left, _mm256_loadu_ps(weights + 4 * c), rowT);
            }
        } else {
            for (int k = 0; k < 4; ++k) {
                const simd::Float4 a = stretched::sample(source, columns[static_cast<std::size_t>(col + 2 * k)]);
                const simd::Float4 b = stretched::sample(source, columns[static_cast<std::size_t>(col + 2 * k + 1)]);
                pairs[k] = _mm256_insertf128_ps(_mm256_castps128_ps256(reinterpret_cast<const __m128&>(a)),
                                                reinterpret_cast<const __m128&>(b), 1);
            }
        }
        const avx2::Pixels8 s = avx2::toChannels(pairs[0], pairs[1], pairs[2], pairs[3]);
        __m256 r = lightAvx2(s.r), g = lightAvx2(s.g), b = lightAvx2(s.b);
        if (e.scalar) {
            const __m256 luma = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(lumaR, r), _mm256_mul_ps(lumaG, g)),
                                              _mm256_mul_ps(lumaB, b));
            const __m256 k = kneeAvx2(e.knee, luma);
            r = _mm256_mul_ps(r, k);
            g = _mm256_mul_ps(g, k);
            b = _mm256_mul_ps(b, k);
        } else {
            r = _mm256_mul_ps(r, kneeAvx2(e.knee, r));
            g = _mm256_mul_ps(g, kneeAvx2(e.knee, g));
            b = _mm256_mul_ps(b, kneeAvx2(e.knee, b));
        }
        const __m256 outR = _mm256_add_ps(_mm256_add_ps(r, _mm256_mul_ps(crossA, g)), _mm256_mul_ps(crossB, b));
        const __m256 outG = _mm256_add_ps(g, _mm256_mul_ps(crossB, b));
        avx2::storeChannels(o + 4 * static_cast<std::size_t>(col), {outR, outG, b, one});
    }
    return col;
}
#endif

// Halation extract, at the output's (reduced) size. Each output pixel reads the
// input at its stretched position (a 2x2 box at exactly half size), then:
// - the knee passes what lies above "kneeCenter", softened over +-"kneeWidth";
//   with "scalarKnee" 1 one weight from the luminance scales all channels (a
//   glow of the highlight's own colour), else each channel passes on its own;
// - "highlightEmphasis" boosts each value by 1 + emphasis * (v - centre) above
//   the centre, so the brightest points glow more than in proportion;
// - "crossBlend" (a, b) scatters light toward the deepest layer of the film:
//   red gains a green + b blue, green gains b blue.
// Alpha is 1; the composite uses the picture's own.
void halationExtractRegion(std::span<const KernelInput> in, float* out, std::size_t outRowStride, KernelRegion region,
                           ImageSize size, const KernelParams& params, const void*) {
    const float centre = paramOr(params, "kneeCenter", 0.5f);
    const float width = std::max(paramOr(params, "kneeWidth", 0.1f), 0.0f);
    const ExtractSettings settings{{centre - width, centre + width, centre, paramOr(params, "highlightEmphasis", 0.0f)},
                                   paramOr(params, "crossBlend", Float2{0.0f, 0.0f}),
                                   paramOr(params, "scalarKnee", 0.0f) > 0.5f};
    thread_local stretched::ColumnCache cache;
    const bool made = cache.fill(in[0], size.width, region.x, region.width);
    const std::vector<StretchedColumn>& columns = cache.columns;
#if defined(__x86_64__)
    const bool avx2 = cpuHasAvx2Fma();
    // Made with the columns, and kept as long as they are.
    thread_local std::vector<float> weights;
    thread_local SideBySideGroups sideBySide;
    if (avx2 && (made || weights.empty())) {
        pairWeights(columns.data(), region.width, weights);
        sideBySide = sideBySideGroups(columns.data(), region.width);
    }
#endif
    thread_local std::vector<float> sourceRows; // the input's two rows as floats, when it is kept as halves
    for (int row = 0; row < region.height; ++row) {
        float* o = out + static_cast<std::size_t>(row) * outRowStride;
        int done = 0;
        StretchedRow source;
#if defined(__x86_64__)
        if (avx2 && in[0].halves && cpuHasF16cConversions()) {
            int lower = 0, upper = 0;
            float t = 0;
            stretched::locate(region.y + row, in[0].height, size.height, lower, upper, t);
            const HalfRows half{in[0].halves + static_cast<std::size_t>(lower) * in[0].rowStride,
                                in[0].halves + static_cast<std::size_t>(upper) * in[0].rowStride};
            source = floatsOutsideGroups(in[0], half, t, columns.data(), sideBySide, region.width, sourceRows);
            done = extractPixelsAvx2<true>(settings, source, half, columns.data(), weights.data(), sideBySide, o,
                                           region.width);
        } else {
            source = stretched::row(in[0], size.height, region.y + row, sourceRows);
            if (avx2)
                done = extractPixelsAvx2<false>(settings, source, {}, columns.data(), weights.data(), sideBySide, o,
                                                region.width);
        }
#else
        source = stretched::row(in[0], size.height, region.y + row, sourceRows);
#endif
        extractPixels(settings, source, columns.data(), o, done, region.width);
    }
}

// The composite's constants, as the per-pixel loops use them.
struct CompositeWeights {
    simd::Float4 near, far;
    float intensity;
};

// The composite over columns [first, end) of one row, from the glows' rows
// blended vertically (`near`, `far`) and the picture's row `p`.
void compositePixels(const CompositeWeights& w, const float* near, const float* far, const StretchedColumn* nearColumns,
                     const StretchedColumn* farColumns, const float* p, float* o, int first, int end) {
    const simd::Float4 zero = simd::splat(0.0f), one = simd::splat(1.0f), largest = simd::splat(3.0e38f);
    for (int col = first; col < end; ++col) {
        const auto c = static_cast<std::size_t>(col);
        simd::Float4 g = w.near * stretched::sampleBlended(near, nearColumns[c]) +
                         w.far * stretched::sampleBlended(far, farColumns[c]);
        g = (g > zero && g < largest) ? g : zero; // also drops NaN
        const simd::Float4 pixel = simd::load(p + 4 * c);
        simd::Float4 result = pixel + w.intensity * g / (one + g);
        result[3] = pixel[3];
        simd::store(o + 4 * c, result);
    }
}

#if defined(__x86_64__)
// The same two pixels a register: the portable operations in the portable
// order and no fused multiply-add (the target has none), so both paths give the
// same floats. Answers the columns it did.
__attribute__((target("avx2"), always_inline)) inline __m256 pairAt(const float* row, std::uint32_t first, std::uint32_t second) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(row + first)), _mm_loadu_ps(row + second), 1);
}

// `t` holds the two columns' weights, four lanes each (pairWeights).
__attribute__((target("avx2"), always_inline)) inline __m256 sampleBlendedPair(const float* row, const StretchedColumn& a,
                                                                               const StretchedColumn& b, __m256 t) {
    const __m256 left = pairAt(row, a.left, b.left), right = pairAt(row, a.right, b.right);
    return _mm256_add_ps(left, _mm256_mul_ps(_mm256_sub_ps(right, left), t));
}


// A pair of columns whose samples sit side by side in the near glow's row
// (left, then left + 1 pixel; right likewise: a glow at half size) and on the
// same pixels of the far glow's (an eighth): each pair of samples is one load.
bool pairIsAligned(const StretchedColumn* near, const StretchedColumn* far) {
    return near[1].left == near[0].left + 4 && near[1].right == near[0].right + 4 && far[1].left == far[0].left &&
           far[1].right == far[0].right;
}

// The pairs from the first that are aligned on to the last that is, for
// count columns: [first, end) in pairs.
struct AlignedPairs {
    int first = 0, end = 0;
};

AlignedPairs alignedPairs(const StretchedColumn* near, const StretchedColumn* far, int count) {
    const int pairs = count / 2;
    int first = 0;
    while (first < pairs && !pairIsAligned(near + 2 * first, far + 2 * first)) ++first;
    int end = first;
    while (end < pairs && pairIsAligned(near + 2 * end, far + 2 * end)) ++end;
    return {first, end};
}

// Columns [col, end) in pairs; `aligned`: every pair there is (pairIsAligned),
// and its samples come by single loads of the same floats.
// The picture's pixels `c` and `c + 1`: its floats, or its halves turned into
// floats by the instruction halvesToFloats uses (the same floats).
template <bool halves>
__attribute__((target("avx2,f16c"), always_inline)) inline __m256 picturePair(const float* p, const std::uint16_t* ph,
                                                                              std::size_t c) {
    if constexpr (halves) return _mm256_cvtph_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ph + 4 * c)));
    else return _mm256_loadu_ps(p + 4 * c);
}

template <bool aligned, bool halves>
__attribute__((target("avx2,f16c"), always_inline)) inline void compositePairsAvx2(
    const CompositeWeights& w, const float* near, const float* far, const StretchedColumn* nearColumns,
    const StretchedColumn* farColumns, const float* nearWeights, const float* farWeights, const float* p,
    const std::uint16_t* ph, float* o, int col, int end) {
    const __m256 nearWeight = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(&w.near));
    const __m256 farWeight = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(&w.far));
    const __m256 intensity = _mm256_set1_ps(w.intensity), zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f);
    const __m256 largest = _mm256_set1_ps(3.0e38f);
    for (; col + 2 <= end; col += 2) {
        const auto c = static_cast<std::size_t>(col);
        const __m256 nearT = _mm256_loadu_ps(nearWeights + 4 * c), farT = _mm256_loadu_ps(farWeights + 4 * c);
        __m256 nearSample, farSample;
        if constexpr (aligned) {
            const __m256 nearLeft = _mm256_loadu_ps(near + nearColumns[c].left);
            const __m256 nearRight = _mm256_loadu_ps(near + nearColumns[c].right);
            const __m256 farLeft = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(far + farColumns[c].left));
            const __m256 farRight = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(far + farColumns[c].right));
            nearSample = _mm256_add_ps(nearLeft, _mm256_mul_ps(_mm256_sub_ps(nearRight, nearLeft), nearT));
            farSample = _mm256_add_ps(farLeft, _mm256_mul_ps(_mm256_sub_ps(farRight, farLeft), farT));
        } else {
            nearSample = sampleBlendedPair(near, nearColumns[c], nearColumns[c + 1], nearT);
            farSample = sampleBlendedPair(far, farColumns[c], farColumns[c + 1], farT);
        }
        __m256 g = _mm256_add_ps(_mm256_mul_ps(nearWeight, nearSample), _mm256_mul_ps(farWeight, farSample));
        const __m256 inRange = _mm256_and_ps(_mm256_cmp_ps(g, zero, _CMP_GT_OQ), _mm256_cmp_ps(g, largest, _CMP_LT_OQ));
        g = _mm256_and_ps(inRange, g);
        const __m256 pixel = picturePair<halves>(p, ph, c);
        const __m256 result =
            _mm256_add_ps(pixel, _mm256_div_ps(_mm256_mul_ps(intensity, g), _mm256_add_ps(one, g)));
        _mm256_storeu_ps(o + 4 * c, _mm256_blend_ps(result, pixel, 0x88));
    }
}

// The picture's row as floats `p`, or as halves `ph` when that is not null.
template <bool halves>
__attribute__((target("avx2,f16c"))) int compositePixelsAvx2(const CompositeWeights& w, const float* near,
                                                             const float* far, const StretchedColumn* nearColumns,
                                                             const StretchedColumn* farColumns, const float* nearWeights,
                                                             const float* farWeights, AlignedPairs aligned,
                                                             const float* p, const std::uint16_t* ph, float* o,
                                                             int count) {
    const int pairsEnd = count / 2 * 2;
    compositePairsAvx2<false, halves>(w, near, far, nearColumns, farColumns, nearWeights, farWeights, p, ph, o, 0,
                                      2 * aligned.first);
    compositePairsAvx2<true, halves>(w, near, far, nearColumns, farColumns, nearWeights, farWeights, p, ph, o,
                                     2 * aligned.first, 2 * aligned.end);
    compositePairsAvx2<false, halves>(w, near, far, nearColumns, farColumns, nearWeights, farWeights, p, ph, o,
                                      2 * aligned.end, pairsEnd);
    return pairsEnd;
}

// A glow kept as halves, its two rows blended as they are read: eight halves
// of each a step, turned into floats by the instruction halvesToFloats uses
// (so the floats are the converted rows'), where converting both rows first
// wrote and read them again for every output row (a half-size glow's rows
// four times over, an eighth-size glow's sixteen).
__attribute__((target("avx2,f16c"))) void blendHalfRowsAvx2(const KernelInput& input, int outputHeight, int y,
                                                            float* blended) {
    int lower = 0, upper = 0;
    float t = 0;
    stretched::locate(y, input.height, outputHeight, lower, upper, t);
    const std::uint16_t* top = input.halves + static_cast<std::size_t>(lower) * input.rowStride;
    const std::uint16_t* bottom = input.halves + static_cast<std::size_t>(upper) * input.rowStride;
    const auto floats = static_cast<std::size_t>(input.width) * 4;
    const __m256 weight = _mm256_set1_ps(t);
    std::size_t i = 0;
    for (; i + 8 <= floats; i += 8) {
        const __m256 a = _mm256_cvtph_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i)));
        const __m256 b = _mm256_cvtph_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + i)));
        _mm256_storeu_ps(blended + i, _mm256_add_ps(a, _mm256_mul_ps(_mm256_sub_ps(b, a), weight)));
    }
    for (; i < floats; i += 4) {
        float a[4], b[4];
        halvesToFloats(top + i, a, 4);
        halvesToFloats(bottom + i, b, 4);
        simd::store(blended + i, simd::lerp(simd::load(a), simd::load(b), t));
    }
}

// stretched::blendRow's lerp, eight floats at a time.
__attribute__((target("avx2"))) const float* blendRowAvx2(const KernelInput& input, int outputHeight, int y,
                                                          std::vector<float>& blended, std::vector<float>& rows) {
    const auto floats = static_cast<std::size_t>(input.width) * 4;
    if (blended.size() < floats) blended.resize(floats);
    if (input.halves && cpuHasF16cConversions()) {
        blendHalfRowsAvx2(input, outputHeight, y, blended.data());
        return blended.data();
    }
    const StretchedRow r = stretched::row(input, outputHeight, y, rows);
    const __m256 t = _mm256_set1_ps(r.t);
    std::size_t i = 0;
    for (; i + 8 <= floats; i += 8) {
        const __m256 top = _mm256_loadu_ps(r.top + i), bottom = _mm256_loadu_ps(r.bottom + i);
        _mm256_storeu_ps(blended.data() + i, _mm256_add_ps(top, _mm256_mul_ps(_mm256_sub_ps(bottom, top), t)));
    }
    for (; i < floats; i += 4)
        simd::store(blended.data() + i, simd::lerp(simd::load(r.top + i), simd::load(r.bottom + i), r.t));
    return blended.data();
}
#endif

// Halation composite over [picture, near glow, far glow] (the glows smaller,
// stretched bilinearly). Per channel c:
//   g = gain * channelReturn_c * ((1 - tailMix_c) near_c + tailMix_c far_c)
//   out_c = in_c + intensity * g / (1 + g)
// The glow is added as light; g / (1 + g) rolls it off so a large bright area
// gains at most one unit of light instead of the full gain. Alpha is the picture's.
void halationCompositeRegion(std::span<const KernelInput> in, float* out, std::size_t outRowStride,
                             KernelRegion region, ImageSize size, const KernelParams& params, const void*) {
    const float intensity = paramOr(params, "intensity", 0.0f);
    const Float4 tail = paramOr(params, "tailMix", Float4{0, 0, 0, 0});
    const Float4 ret = paramOr(params, "channelReturn", Float4{1, 1, 1, 0});
    const float gain = paramOr(params, "gain", 1.0f);
    // Per lane: g = nearWeight * near + farWeight * far; alpha lanes weigh 0.
    const simd::Float4 farWeight{gain * ret[0] * tail[0], gain * ret[1] * tail[1], gain * ret[2] * tail[2], 0.0f};
    const simd::Float4 nearWeight =
        simd::Float4{gain * ret[0], gain * ret[1], gain * ret[2], 0.0f} - farWeight;
    const CompositeWeights weights{nearWeight, farWeight, intensity};
    thread_local stretched::ColumnCache nearCache, farCache;
    thread_local std::vector<float> nearScratch, farScratch;
    // Rows of inputs kept as halves, turned into floats as they are read.
    thread_local std::vector<float> nearRows, farRows, pictureRow;
    if (in[0].halves && pictureRow.size() < static_cast<std::size_t>(region.width) * 4)
        pictureRow.resize(static_cast<std::size_t>(region.width) * 4);
    const bool nearMade = nearCache.fill(in[1], size.width, region.x, region.width);
    const bool farMade = farCache.fill(in[2], size.width, region.x, region.width);
    const std::vector<StretchedColumn>& nearColumns = nearCache.columns;
    const std::vector<StretchedColumn>& farColumns = farCache.columns;
#if defined(__x86_64__)
    const bool avx2 = cpuHasAvx2Fma();
    // Made with the columns, and kept as long as they are.
    thread_local std::vector<float> nearWeights, farWeights;
    thread_local AlignedPairs aligned;
    if (avx2 && (nearMade || nearWeights.empty())) pairWeights(nearColumns.data(), region.width, nearWeights);
    if (avx2 && (farMade || farWeights.empty())) pairWeights(farColumns.data(), region.width, farWeights);
    if (avx2 && (nearMade || farMade)) aligned = alignedPairs(nearColumns.data(), farColumns.data(), region.width);
#endif
    const KernelInput& picture = in[0];
    for (int row = 0; row < region.height; ++row) {
        const int y = region.y + row;
        float* o = out + static_cast<std::size_t>(row) * outRowStride;
        int done = 0;
#if defined(__x86_64__)
        if (avx2) {
            const float* near = blendRowAvx2(in[1], size.height, y, nearScratch, nearRows);
            const float* far = blendRowAvx2(in[2], size.height, y, farScratch, farRows);
            const float* p = pictureRow.data();
            if (picture.halves && cpuHasF16cConversions()) {
                // Halves read as they are composited; the last odd pixel's are converted for the portable loop.
                const std::uint16_t* ph = picture.halves + static_cast<std::size_t>(y) * picture.rowStride +
                                          static_cast<std::size_t>(region.x) * 4;
                done = compositePixelsAvx2<true>(weights, near, far, nearColumns.data(), farColumns.data(),
                                                 nearWeights.data(), farWeights.data(), aligned, nullptr, ph, o,
                                                 region.width);
                if (done < region.width)
                    halvesToFloats(ph + 4 * static_cast<std::size_t>(done), pictureRow.data() + 4 * static_cast<std::size_t>(done),
                                   4 * static_cast<std::size_t>(region.width - done));
            } else {
                p = rowPixels(picture, region.x, y, region.width, pictureRow.data());
                done = compositePixelsAvx2<false>(weights, near, far, nearColumns.data(), farColumns.data(),
                                                  nearWeights.data(), farWeights.data(), aligned, p, nullptr, o,
                                                  region.width);
            }
            compositePixels(weights, near, far, nearColumns.data(), farColumns.data(), p, o, done, region.width);
            continue;
        }
#endif
        const float* p = rowPixels(picture, region.x, y, region.width, pictureRow.data());
        const float* near = stretched::blendRow(in[1], size.height, y, nearScratch, nearRows);
        const float* far = stretched::blendRow(in[2], size.height, y, farScratch, farRows);
        compositePixels(weights, near, far, nearColumns.data(), farColumns.data(), p, o, done, region.width);
    }
}

} // namespace

void registerHalationKernels(KernelRegistry& registry) {
    registry.registerHalvingRegionKernel(kernel::halationExtract, halationExtractRegion, InputPixels::floatsOrHalves);
    registry.registerRegionKernel(kernel::halationComposite, halationCompositeRegion, InputPixels::floatsOrHalves);
}

} // namespace tw
