// The adjustment kernels eight pixels at a time; their maths and its reasons
// are documented beside the portable kernels (VignetteKernel.cpp,
// HighlightKernels.cpp, BlacksWhitesKernel.cpp). Compiled with -mavx2 -mfma on
// x86-64 only; it includes nothing with inline code but Avx2Lanes.h.
#include "Rendering/Adjustments/AdjustmentKernelsAvx2.h"

#if defined(__AVX2__) && defined(__FMA__)
#include "Platform/Image/Avx2Lanes.h"

#include <algorithm>
#include <cmath>

namespace tw::adjustments_avx2 {

using namespace tw::avx2;

namespace {

// The eight pixels from `in` to `out` as they are (nothing to do where the
// kernel runs in place).
inline void copyGroup(const float* in, float* out) {
    if (in == out) return;
    for (int k = 0; k < 32; k += 8) _mm256_storeu_ps(out + k, _mm256_loadu_ps(in + k));
}

// Eight pixels' colour channels times their gains, alpha kept, in the RGBA
// layout itself, from the pixel pairs as loaded: the gains in loadChannels's
// lanes (pixels 0 2 4 6 1 3 5 7) put pair k's two in lanes k and 4 + k, which
// an in-lane permute spreads over their channels. A kernel whose gain needs
// no channel (the vignette's) or only reads them skips the shuffles into
// channel registers and back.
inline void scalePairs(const __m256 (&pairs)[4], float* out, __m256 gain) {
    const auto scaled = [&](__m256 pair, __m256 spread) {
        return _mm256_blend_ps(_mm256_mul_ps(pair, spread), pair, 0x88);
    };
    _mm256_storeu_ps(out, scaled(pairs[0], _mm256_permute_ps(gain, 0x00)));
    _mm256_storeu_ps(out + 8, scaled(pairs[1], _mm256_permute_ps(gain, 0x55)));
    _mm256_storeu_ps(out + 16, scaled(pairs[2], _mm256_permute_ps(gain, 0xAA)));
    _mm256_storeu_ps(out + 24, scaled(pairs[3], _mm256_permute_ps(gain, 0xFF)));
}

inline void loadPairs(const float* in, __m256 (&pairs)[4]) {
    for (int k = 0; k < 4; ++k) pairs[k] = _mm256_loadu_ps(in + 8 * k);
}

// Runs a kernel that scales each pixel's colour by a gain, a chunk of groups
// of eight at a time: first `read(from, j)` for every group of the chunk
// (group j, at `from`), which may keep what the gains need in per-group
// scratch; then `gainOf(j, i, gain)` for every group (pixel i of the
// span first), giving the eight gains in loadChannels's lanes or false where
// every one is exactly 1 (those pixels keep their floats); then the products.
// A gain's chain (a root, a smoothstep, a power) is too long for the CPU to
// overlap one group with the next when each group is also loaded, shuffled
// and stored; loops of a step each let it run several groups at once. The
// last pixels go through a zero-padded copy, so every pixel takes the same
// arithmetic.
constexpr int kChunkGroups = 16;

template <class Read, class GainOf>
inline void scaleByGains(const float* in, float* out, int count, Read&& read, GainOf&& gainOf) {
    alignas(32) float gains[8 * kChunkGroups];
    int i = 0;
    while (i + 8 <= count) {
        const int groups = std::min(kChunkGroups, (count - i) / 8);
        for (int j = 0; j < groups; ++j) read(in + 4 * (i + 8 * j), j);
        unsigned scaled = 0; // bit j: group j has a gain other than 1
        for (int j = 0; j < groups; ++j) {
            __m256 gain;
            if (gainOf(j, i + 8 * j, gain)) {
                _mm256_store_ps(gains + 8 * j, gain);
                scaled |= 1u << j;
            }
        }
        for (int j = 0; j < groups; ++j) {
            const float* from = in + 4 * (i + 8 * j);
            float* to = out + 4 * (i + 8 * j);
            if (!(scaled >> j & 1u)) {
                copyGroup(from, to);
                continue;
            }
            __m256 pairs[4];
            loadPairs(from, pairs);
            scalePairs(pairs, to, _mm256_load_ps(gains + 8 * j));
        }
        i += 8 * groups;
    }
    if (i == count) return;
    alignas(32) float tail[32] = {};
    const int rest = count - i;
    for (int k = 0; k < 4 * rest; ++k) tail[k] = in[4 * i + k];
    __m256 gain;
    read(tail, 0);
    if (gainOf(0, i, gain)) {
        __m256 pairs[4];
        loadPairs(tail, pairs);
        scalePairs(pairs, tail, gain);
    }
    for (int k = 0; k < 4 * rest; ++k) out[4 * i + k] = tail[k];
}

// scaleByGains over channel blocks (ChannelBlocks.h): the same groups and
// gains, each colour channel times its lane's gain (the same one product a
// value), and a last group's lanes past `count` zero as in the padded copy.
// `read(group, j)` gets group j's pixels.
template <class Read, class GainOf>
inline void scaleBlocksByGains(const float* in, float* out, int count, Read&& read, GainOf&& gainOf) {
    const auto group = [&](int i) {
        const int rest = count - i;
        return rest >= 8 ? loadBlock(in + 4 * i) : loadBlockZeroPadded(in + 4 * i, rest);
    };
    int i = 0;
    while (i < count) {
        const int groups = std::min(kChunkGroups, (count - i + 7) / 8);
        for (int j = 0; j < groups; ++j) read(group(i + 8 * j), j);
        for (int j = 0; j < groups; ++j) {
            Pixels8 v = group(i + 8 * j);
            __m256 gain;
            if (gainOf(j, i + 8 * j, gain)) {
                v.r = _mm256_mul_ps(v.r, gain);
                v.g = _mm256_mul_ps(v.g, gain);
                v.b = _mm256_mul_ps(v.b, gain);
            }
            storeBlock(out + 4 * (i + 8 * j), v);
        }
        i += 8 * groups;
    }
}

} // namespace

void vignette(const VignetteConstants& k, const float* in, float* out, int count, int x, int y) {
    const __m256 inner = splat(k.inner), inverseSpan = splat(k.inverseSpan);
    const __m256 scale = splat(k.invHalfDiagonal);
    const float dyScalar = (static_cast<float>(y) + 0.5f - k.centreY) * k.invHalfDiagonal;
    const __m256 dy2 = splat(dyScalar * dyScalar);
    const __m256 firstX = _mm256_add_ps(splat(static_cast<float>(x) + 0.5f - k.centreX), laneOffsets());
    const __m256 one = splat(1.0f);
    const __m256 exponentScale = splat(-2.0f * k.amount), liftScale = splat(-0.5f * k.amount);
    // A squared distance at most this has its root at most `inner`, so w is 0
    // and a darkening gain exactly 1: a group of such pixels (the clear centre,
    // a third of a frame or more) keeps its floats without a root or a power.
    float clearSquared = k.inner * k.inner;
    while (clearSquared > 0.0f && std::sqrt(clearSquared) > k.inner) clearSquared = std::nextafter(clearSquared, 0.0f);
    const __m256 clear = splat(clearSquared);
    auto weight = [&](int i) {
        const __m256 dx = _mm256_mul_ps(_mm256_add_ps(firstX, splat(static_cast<float>(i))), scale);
        return _mm256_fmadd_ps(dx, dx, dy2);
    };
    if (k.amount >= 0.0f) {
        // The gains follow from the pixels' places alone.
        scaleByGains(in, out, count, [](const float*, int) {}, [&](int, int i, __m256& gain) {
            const __m256 d2 = weight(i);
            if (_mm256_movemask_ps(_mm256_cmp_ps(d2, clear, _CMP_LE_OQ)) == 0xFF) return false;
            gain = exp2(_mm256_mul_ps(exponentScale, smoothstep(inner, inverseSpan, _mm256_sqrt_ps(d2))));
            return true;
        });
        return;
    }
    // Lightening moves each channel below 1 toward 1: per channel, in channel registers.
    forEachGroup(in, out, count, [&](Pixels8& v, int i) {
        const __m256 d2 = weight(i);
        const __m256 lift = _mm256_mul_ps(liftScale, smoothstep(inner, inverseSpan, _mm256_sqrt_ps(d2)));
        auto lighten = [&](__m256 c) {
            return select(_mm256_cmp_ps(c, one, _CMP_LT_OQ), _mm256_fmadd_ps(_mm256_sub_ps(one, c), lift, c), c);
        };
        v.r = lighten(v.r);
        v.g = lighten(v.g);
        v.b = lighten(v.b);
    });
}

void highlightAdjust(float amount, const float* in, float* out, int count, bool blocks) {
    const __m256 a = splat(amount), quarter = splat(0.25f), zero = _mm256_setzero_ps();
    const __m256 edge0 = splat(0.5f), inverseSpan = splat(2.0f);
    alignas(32) float lumas[8 * kChunkGroups];
    const auto readBlock = [&](const Pixels8& v, int j) { _mm256_store_ps(lumas + 8 * j, luminance(v)); };
    const auto read = [&](const float* from, int j) { readBlock(load(from), j); };
    const auto gainOf = [&](int j, int, __m256& gain) {
        const __m256 l = _mm256_load_ps(lumas + 8 * j);
        const __m256 bright = _mm256_cmp_ps(l, quarter, _CMP_GT_OQ);
        // A group with no bright pixel has every gain 1: its floats as they are.
        if (_mm256_movemask_ps(bright) == 0) return false;
        const __m256 weight = _mm256_and_ps(bright, smoothstep(edge0, inverseSpan, _mm256_sqrt_ps(_mm256_max_ps(l, zero))));
        gain = select(_mm256_cmp_ps(weight, zero, _CMP_GT_OQ), exp2(_mm256_mul_ps(a, weight)), splat(1.0f));
        return true;
    };
    if (blocks)
        scaleBlocksByGains(in, out, count, readBlock, gainOf);
    else
        scaleByGains(in, out, count, read, gainOf);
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

void blacksWhites(const BlacksWhitesConstants& k, const float* in, float* out, int count, bool blocks) {
    forEachGroup(in, out, count, blocks, [&](Pixels8& v, int) {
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
void highlightAdjust(float, const float*, float*, int, bool) {}
void blacksWhites(const BlacksWhitesConstants&, const float*, float*, int, bool) {}
} // namespace tw::adjustments_avx2

#endif
