#include "Platform/Image/ColorCurvesFilter.h"

#include "Platform/Image/ChannelBlocks.h"

#include "Platform/Image/Avx2Channels.h"
#include "Platform/Image/ColorSpaceMath.h"
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/NodeBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tw {

namespace {

constexpr const char* kColorCurves = "CIColorCurves";

struct ColorCurvesPayload {
    std::vector<float> table; // n entries of (r, g, b)
    int entries = 0;
    float low = 0;
    float scale = 1; // (n - 1) / (high - low)
    ColorSpace colorSpace = ColorSpace::itur709;
    // For an encoded space, the whole encode -> table -> decode of each channel
    // folded into one function of the linear value (see LinearCurves).
    std::vector<float> folded[3];
    float foldedLow = 0, foldedHigh = 0; // linear
    float split = 0, splitLinear = 0;     // the grid's anchor, warped and linear
    float inverseStepBelow = 1, inverseStepAbove = 1;
    int splitCell = 0, lastCell = 0;
    float nanValue[3] = {0, 0, 0};
    // For linear light, each channel's entries i and i + 1 side by side for
    // i = 0 ... n - 2, so a vector lookup reads both ends of its step in one load.
    std::vector<float> steps[3];
    // The AVX2 folded lookup's own result for every half float from +0 to 2
    // (kHalvesAnswered entries a channel, indexed by the half's bits), filled
    // where the CPU runs that path: a render hands each kernel values rounded
    // to halves, and one load then answers what the square root, the cell's
    // index and its two loads took, with the same float. Channels with the
    // same table (a curve on all three alike, the usual edit) share one, so
    // the lookups keep a third of the cache lines warm.
    std::vector<float> byHalf;
    std::size_t byHalfStart[3] = {0, 0, 0}; // where each channel's table begins
};

// Halves 0x0000 (+0) ... 0x4000 (2.0).
constexpr int kHalvesAnswered = 0x4001;

inline float lookup(const ColorCurvesPayload& curves, float v, int channel) {
    const float last = static_cast<float>(curves.entries - 1);
    float t = (v - curves.low) * curves.scale;
    t = t > 0.0f ? (t < last ? t : last) : 0.0f; // also sends NaN to 0
    int i = static_cast<int>(t);
    i = i < curves.entries - 2 ? i : curves.entries - 2;
    const float* entry = curves.table.data() + 3 * i + channel;
    const float f = t - static_cast<float>(i);
    return entry[0] + f * (entry[3] - entry[0]);
}

// The kernel as specified, channel by channel: encode, look up, decode.
float encodedCurve(const ColorCurvesPayload& curves, const color::FastTransfer& transfer, float v, int channel) {
    return transfer.decode(lookup(curves, transfer.encode(v), channel));
}

// LinearCurves: in an encoded space the kernel's result depends on the linear
// value alone, and is constant beyond the linear images of the domain's ends
// (the table holds its end entries there). So each channel becomes one table of
// line segments (base, slope), filled once from the exact per-channel chain and
// indexed by w = sign(v) sqrt(|v|): equal steps in w are nearly equal steps of
// the encoded value for both transfers (their slopes in w stay within a factor
// of 1.5 from 0 to 1), so every segment of the curve table spans about 16
// segments here, fine enough near black too. The grid is anchored at the
// transfer's linear split, one of its points, so the segments either side of
// the split are filled from their own side and BT.709's small jump there (3e-4)
// is kept, not smeared. With 4096 segments over the domain the error against
// the chain is below 1e-6 for smooth curves; at a corner of the curve table it
// is at most a quarter of the step times the change of slope there (a few 1e-6
// for the steepest curves the editor makes). BT.709's decode jumps too, by 5e-5
// where the table's output crosses 0.081; the one segment holding that crossing
// bridges the jump instead of stepping.
constexpr int kFoldedSegments = 4096;

float below(float x) { return std::nextafter(x, -std::numeric_limits<float>::infinity()); }
float warp(float v) { return std::copysign(std::sqrt(std::fabs(v)), v); }
float unwarp(float w) { return std::copysign(w * w, w); }

void foldCurves(ColorCurvesPayload& curves) {
    const color::FastTransfer& transfer = color::FastTransfer::forSpace(curves.colorSpace);
    const float high = curves.low + static_cast<float>(curves.entries - 1) / curves.scale;
    const float a = transfer.decode(curves.low), b = transfer.decode(high);
    curves.foldedLow = std::min(a, b);
    curves.foldedHigh = std::max(a, b);
    const double low = warp(curves.foldedLow), top = warp(curves.foldedHigh);
    const float linearSplit = std::clamp(transfer.encodeBranches().split, curves.foldedLow, curves.foldedHigh);
    const double split = warp(linearSplit);
    // Below and above the split the steps differ slightly, so that the domain's
    // ends, where the curve turns flat, are grid points too.
    const double wanted = top > low ? (top - low) / kFoldedSegments : 1.0;
    const int lowerCells = static_cast<int>(std::ceil((split - low) / wanted));
    const int upperCells = std::max(1, static_cast<int>(std::ceil((top - split) / wanted)));
    const double lowerStep = lowerCells > 0 ? (split - low) / lowerCells : 1.0;
    const double upperStep = (top - split) > 0 ? (top - split) / upperCells : 1.0;
    curves.split = static_cast<float>(split);
    curves.splitLinear = linearSplit;
    curves.inverseStepBelow = static_cast<float>(1.0 / lowerStep);
    curves.inverseStepAbove = static_cast<float>(1.0 / upperStep);
    curves.splitCell = lowerCells;
    curves.lastCell = lowerCells + upperCells - 1;
    const float up = std::numeric_limits<float>::infinity();
    // A segment's ends are read just inside it, so each side of the split keeps its own value.
    auto at = [&](double w, float toward, int c) {
        const float v = std::nextafter(unwarp(static_cast<float>(w)), toward);
        return encodedCurve(curves, transfer, std::clamp(v, curves.foldedLow, curves.foldedHigh), c);
    };
    auto edge = [&](int j) { return j < lowerCells ? low + j * lowerStep : split + (j - lowerCells) * upperStep; };
    for (int c = 0; c < 3; ++c) {
        std::vector<float>& cells = curves.folded[c];
        cells.resize(2 * static_cast<std::size_t>(curves.lastCell + 1));
        for (int j = 0; j <= curves.lastCell; ++j) {
            const float start = j == lowerCells ? encodedCurve(curves, transfer, linearSplit, c) : at(edge(j), up, c);
            const float end =
                j + 1 == lowerCells ? encodedCurve(curves, transfer, below(linearSplit), c) : at(edge(j + 1), -up, c);
            cells[2 * static_cast<std::size_t>(j)] = start;
            cells[2 * static_cast<std::size_t>(j) + 1] = end - start;
        }
        curves.nanValue[c] = transfer.decode(lookup(curves, std::numeric_limits<float>::quiet_NaN(), c));
    }
}

inline float foldedCurve(const ColorCurvesPayload& curves, float v, int channel) {
    if (std::isnan(v)) return curves.nanValue[channel];
    const float w = warp(std::clamp(v, curves.foldedLow, curves.foldedHigh));
    const float t = (w - curves.split) * (w < curves.split ? curves.inverseStepBelow : curves.inverseStepAbove);
    const int j = std::clamp(static_cast<int>(std::floor(t)) + curves.splitCell, 0, curves.lastCell);
    const float f = t - static_cast<float>(j - curves.splitCell);
    const float* segment = curves.folded[channel].data() + 2 * j;
    return segment[0] + f * segment[1];
}

void linearSpanPortable(const ColorCurvesPayload& curves, const float* in, float* out, int count) {
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < 3; ++c) out[4 * i + c] = lookup(curves, in[4 * i + c], c);
        out[4 * i + 3] = in[4 * i + 3];
    }
}

void foldedSpanPortable(const ColorCurvesPayload& curves, const float* in, float* out, int count) {
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < 3; ++c) out[4 * i + c] = foldedCurve(curves, in[4 * i + c], c);
        out[4 * i + 3] = in[4 * i + 3];
    }
}

void fillSteps(ColorCurvesPayload& curves) {
    for (int c = 0; c < 3; ++c) {
        std::vector<float>& steps = curves.steps[c];
        steps.resize(2 * static_cast<std::size_t>(curves.entries - 1));
        for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(curves.entries); ++i) {
            steps[2 * i] = curves.table[3 * i + static_cast<std::size_t>(c)];
            steps[2 * i + 1] = curves.table[3 * (i + 1) + static_cast<std::size_t>(c)];
        }
    }
}

#if defined(__x86_64__)
#define TW_AVX2 __attribute__((target("avx2,fma")))

// Eight pairs of floats, one 64-bit load each from `pairs` at the lanes' indices,
// as (pair of lane 0, 1, 2, 3 | 4, 5, 6, 7) split into firsts and seconds in lane
// order. Plain loads, as fast as two gathers of 64-bit pairs on the AVX2 CPUs
// measured, and spared the slowdown that the microcode fix for gather data
// sampling puts on gathers in many Intel CPUs. The pointers are the vector
// types' own (which may alias): the tables hold floats.
__attribute__((target("avx2"), always_inline)) inline void loadPairs(const float* pairs, __m256i index, __m256& first,
                                                                    __m256& second) {
    alignas(32) std::int32_t at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
    auto pair = [&](int lane) { return reinterpret_cast<const __m64*>(pairs + 2 * at[lane]); };
    auto four = [&](int lane) __attribute__((target("avx2"))) {
        const __m128 a = _mm_loadh_pi(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pair(lane)))),
                                      pair(lane + 1));
        const __m128 b = _mm_loadh_pi(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pair(lane + 2)))),
                                      pair(lane + 3));
        return _mm256_insertf128_ps(_mm256_castps128_ps256(a), b, 1);
    };
    const __m256 low = four(0), high = four(4);
    // Lanes 0 1 4 5 | 2 3 6 7 after the shuffles; the permute puts them in order.
    first = _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(_mm256_shuffle_ps(low, high, 0x88)), 0xD8));
    second = _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(_mm256_shuffle_ps(low, high, 0xDD)), 0xD8));
}

bool avx2Available() {
    static const bool available = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return available;
}

// Eight values of one channel (lanes of one RGBA register pair, gathered by
// `stride`): the folded lookup, NaN lanes taking nanValue.
__attribute__((target("avx2,fma"), always_inline)) inline __m256 folded8(const ColorCurvesPayload& curves, int channel, __m256 v) {
    const __m256 clamped =
        _mm256_min_ps(_mm256_max_ps(v, _mm256_set1_ps(curves.foldedLow)), _mm256_set1_ps(curves.foldedHigh));
    const __m256 signMask = _mm256_set1_ps(-0.0f);
    const __m256 warped =
        _mm256_or_ps(_mm256_sqrt_ps(_mm256_andnot_ps(signMask, clamped)), _mm256_and_ps(signMask, clamped));
    const __m256 split = _mm256_set1_ps(curves.split);
    const __m256 inverseStep = _mm256_blendv_ps(_mm256_set1_ps(curves.inverseStepAbove),
                                                _mm256_set1_ps(curves.inverseStepBelow),
                                                _mm256_cmp_ps(warped, split, _CMP_LT_OQ));
    const __m256 t = _mm256_mul_ps(_mm256_sub_ps(warped, split), inverseStep);
    const __m256i splitCell = _mm256_set1_epi32(curves.splitCell);
    __m256i j = _mm256_add_epi32(_mm256_cvttps_epi32(_mm256_floor_ps(t)), splitCell);
    j = _mm256_min_epi32(_mm256_max_epi32(j, _mm256_setzero_si256()), _mm256_set1_epi32(curves.lastCell));
    const __m256 f = _mm256_sub_ps(t, _mm256_cvtepi32_ps(_mm256_sub_epi32(j, splitCell)));
    // A cell is its base and slope side by side.
    __m256 base, slope;
    loadPairs(curves.folded[channel].data(), j, base, slope);
    const __m256 value = _mm256_fmadd_ps(f, slope, base);
    return _mm256_blendv_ps(value, _mm256_set1_ps(curves.nanValue[channel]), _mm256_cmp_ps(v, v, _CMP_UNORD_Q));
}

#define TW_AVX2_F16C __attribute__((target("avx2,fma,f16c")))

bool f16cAvailable() {
    static const bool available = avx2Available() && __builtin_cpu_supports("f16c");
    return available;
}

TW_AVX2_F16C void fillByHalf(ColorCurvesPayload& curves) {
    if (!f16cAvailable()) return;
    // Rounded up to whole groups of eight; the entries past 2.0 are never read.
    const std::size_t stride = (kHalvesAnswered + 7) / 8 * 8;
    std::vector<float> table(stride);
    for (int c = 0; c < 3; ++c) {
        for (std::size_t h = 0; h < stride; h += 8) {
            const __m128i bits = _mm_add_epi16(_mm_set1_epi16(static_cast<short>(h)), _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7));
            _mm256_storeu_ps(table.data() + h, folded8(curves, c, _mm256_cvtph_ps(bits)));
        }
        // Bit for bit, so a table is shared only where every answer is the same float.
        auto sameAs = [&](std::size_t start) {
            return std::memcmp(curves.byHalf.data() + start, table.data(), stride * sizeof(float)) == 0;
        };
        std::size_t start = 0;
        while (start < curves.byHalf.size() && !sameAs(start)) start += stride;
        if (start == curves.byHalf.size()) curves.byHalf.insert(curves.byHalf.end(), table.begin(), table.end());
        curves.byHalfStart[c] = start;
    }
}

TW_AVX2 void foldedSpanAvx2(const ColorCurvesPayload& curves, const float* in, float* out, int count);

// Groups whose every colour value is a half from +0 to 2 through the tables
// (the half's bits index them); a group with a value past them through
// folded8. Values that are no halves (a source read as floats) send the rest of
// the span to foldedSpanAvx2, which such a span then runs as before, unchecked.
// The lookups stay in the pixels' own layout: each value's bits come from its
// register of two pixels, and each answer is read and stored on its own, with
// alpha copied; a transpose to channels and back, and answers put together
// into registers, cost more than the reads themselves.
TW_AVX2_F16C void foldedByHalfSpanAvx2(const ColorCurvesPayload& curves, const float* in, float* out, int count) {
    const float* const red = curves.byHalf.data() + curves.byHalfStart[0];
    const float* const green = curves.byHalf.data() + curves.byHalfStart[1];
    const float* const blue = curves.byHalf.data() + curves.byHalfStart[2];
    // The colour values' bits, alpha's taken out (its half is never looked up).
    const __m128i colourBits = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
    const __m128i last = _mm_set1_epi16(static_cast<short>(kHalvesAnswered - 1));
    alignas(16) std::uint16_t bits[32];
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const float* p = in + 4 * i;
        __m256 exact = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
        __m128i most = _mm_setzero_si128();
        for (int k = 0; k < 4; ++k) {
            const __m256 x = _mm256_loadu_ps(p + 8 * k);
            const __m128i h = _mm256_cvtps_ph(x, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
            _mm_store_si128(reinterpret_cast<__m128i*>(bits + 8 * k), h);
            most = _mm_max_epu16(most, h);
            // NaN compares unequal; -0 and the negative halves have the sign bit, past the table.
            exact = _mm256_and_ps(exact, _mm256_cmp_ps(_mm256_cvtph_ps(h), x, _CMP_EQ_OQ));
        }
        // Lanes 3 and 7 are alpha in each of the four registers.
        if ((_mm256_movemask_ps(exact) & 0x77) != 0x77) break;
        most = _mm_and_si128(most, colourBits);
        float* o = out + 4 * i;
        if (!_mm_test_all_ones(_mm_cmpeq_epi16(_mm_max_epu16(most, last), last))) {
            avx2::Pixels8 v = avx2::loadChannels(p);
            v.r = folded8(curves, 0, v.r);
            v.g = folded8(curves, 1, v.g);
            v.b = folded8(curves, 2, v.b);
            avx2::storeChannels(o, v);
            continue;
        }
        for (int k = 0; k < 32; k += 4) {
            const float alpha = p[k + 3];
            o[k] = red[bits[k]];
            o[k + 1] = green[bits[k + 1]];
            o[k + 2] = blue[bits[k + 2]];
            o[k + 3] = alpha;
        }
    }
    foldedSpanAvx2(curves, in + 4 * i, out + 4 * i, count - i);
}

// Eight pixels as two halves of four: channels gathered out of the RGBA layout
// by in-register shuffles, then put back.
TW_AVX2 void foldedSpanAvx2(const ColorCurvesPayload& curves, const float* in, float* out, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const float* p = in + 4 * i;
        const __m256 p0 = _mm256_loadu_ps(p), p1 = _mm256_loadu_ps(p + 8);
        const __m256 p2 = _mm256_loadu_ps(p + 16), p3 = _mm256_loadu_ps(p + 24);
        const __m256 t0 = _mm256_unpacklo_ps(p0, p1), t1 = _mm256_unpackhi_ps(p0, p1);
        const __m256 t2 = _mm256_unpacklo_ps(p2, p3), t3 = _mm256_unpackhi_ps(p2, p3);
        const __m256 r = folded8(curves, 0, _mm256_shuffle_ps(t0, t2, 0x44));
        const __m256 g = folded8(curves, 1, _mm256_shuffle_ps(t0, t2, 0xEE));
        const __m256 b = folded8(curves, 2, _mm256_shuffle_ps(t1, t3, 0x44));
        const __m256 a = _mm256_shuffle_ps(t1, t3, 0xEE);
        const __m256 u0 = _mm256_unpacklo_ps(r, g), u1 = _mm256_unpackhi_ps(r, g);
        const __m256 u2 = _mm256_unpacklo_ps(b, a), u3 = _mm256_unpackhi_ps(b, a);
        float* o = out + 4 * i;
        _mm256_storeu_ps(o, _mm256_shuffle_ps(u0, u2, 0x44));
        _mm256_storeu_ps(o + 8, _mm256_shuffle_ps(u0, u2, 0xEE));
        _mm256_storeu_ps(o + 16, _mm256_shuffle_ps(u1, u3, 0x44));
        _mm256_storeu_ps(o + 24, _mm256_shuffle_ps(u1, u3, 0xEE));
    }
    foldedSpanPortable(curves, in + 4 * i, out + 4 * i, count - i);
}

// lookup() on eight values: its operations in its order, and no fused
// multiply-add (the target has none), so the same floats as the portable loop.
__attribute__((target("avx2"), always_inline)) inline __m256 linear8(const ColorCurvesPayload& curves, int channel,
                                                                    __m256 v) {
    const __m256 last = _mm256_set1_ps(static_cast<float>(curves.entries - 1));
    __m256 t = _mm256_mul_ps(_mm256_sub_ps(v, _mm256_set1_ps(curves.low)), _mm256_set1_ps(curves.scale));
    // min gives `last` for NaN, which the mask then sends to 0, as lookup() does.
    t = _mm256_and_ps(_mm256_cmp_ps(t, _mm256_setzero_ps(), _CMP_GT_OQ), _mm256_min_ps(t, last));
    const __m256i i = _mm256_min_epi32(_mm256_cvttps_epi32(t), _mm256_set1_epi32(curves.entries - 2));
    const __m256 f = _mm256_sub_ps(t, _mm256_cvtepi32_ps(i));
    __m256 start, end;
    loadPairs(curves.steps[channel].data(), i, start, end);
    return _mm256_add_ps(start, _mm256_mul_ps(f, _mm256_sub_ps(end, start)));
}

__attribute__((target("avx2"))) void linearSpanAvx2(const ColorCurvesPayload& curves, const float* in, float* out,
                                                    int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        avx2::Pixels8 p = avx2::loadChannels(in + 4 * i);
        p.r = linear8(curves, 0, p.r);
        p.g = linear8(curves, 1, p.g);
        p.b = linear8(curves, 2, p.b);
        avx2::storeChannels(out + 4 * i, p);
    }
    linearSpanPortable(curves, in + 4 * i, out + 4 * i, count - i);
}

// The same three paths over channel blocks (ChannelBlocks.h), the same floats:
// the channels are the registers already, and the pixels of a span's last
// group of fewer than eight go to the portable loops as RGBA.
template <class Portable>
__attribute__((target("avx2"))) void lastPixelsAsRgba(const float* in, float* out, int count, Portable&& portable) {
    alignas(32) float rgbaIn[32], rgbaOut[32] = {};
    pixelsFromBlocks(in, rgbaIn, count);
    portable(rgbaIn, rgbaOut, count);
    blocksFromPixels(rgbaOut, out, count);
}

__attribute__((target("avx2"))) void linearBlocksAvx2(const ColorCurvesPayload& curves, const float* in, float* out,
                                                      int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const float* p = in + 4 * i;
        float* o = out + 4 * i;
        for (int c = 0; c < 3; ++c) _mm256_storeu_ps(o + 8 * c, linear8(curves, c, _mm256_loadu_ps(p + 8 * c)));
        _mm256_storeu_ps(o + 24, _mm256_loadu_ps(p + 24));
    }
    if (i < count)
        lastPixelsAsRgba(in + 4 * i, out + 4 * i, count - i,
                         [&](const float* from, float* to, int n) { linearSpanPortable(curves, from, to, n); });
}

TW_AVX2 void foldedBlocksAvx2(const ColorCurvesPayload& curves, const float* in, float* out, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const float* p = in + 4 * i;
        float* o = out + 4 * i;
        for (int c = 0; c < 3; ++c) _mm256_storeu_ps(o + 8 * c, folded8(curves, c, _mm256_loadu_ps(p + 8 * c)));
        _mm256_storeu_ps(o + 24, _mm256_loadu_ps(p + 24));
    }
    if (i < count)
        lastPixelsAsRgba(in + 4 * i, out + 4 * i, count - i,
                         [&](const float* from, float* to, int n) { foldedSpanPortable(curves, from, to, n); });
}

TW_AVX2_F16C void foldedByHalfBlocksAvx2(const ColorCurvesPayload& curves, const float* in, float* out, int count) {
    const float* const tables[3] = {curves.byHalf.data() + curves.byHalfStart[0],
                                    curves.byHalf.data() + curves.byHalfStart[1],
                                    curves.byHalf.data() + curves.byHalfStart[2]};
    const __m128i last = _mm_set1_epi16(static_cast<short>(kHalvesAnswered - 1));
    alignas(16) std::uint16_t bits[24];
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const float* p = in + 4 * i;
        __m256 exact = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
        __m128i most = _mm_setzero_si128();
        for (int c = 0; c < 3; ++c) {
            const __m256 x = _mm256_loadu_ps(p + 8 * c);
            const __m128i h = _mm256_cvtps_ph(x, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
            _mm_store_si128(reinterpret_cast<__m128i*>(bits + 8 * c), h);
            most = _mm_max_epu16(most, h);
            exact = _mm256_and_ps(exact, _mm256_cmp_ps(_mm256_cvtph_ps(h), x, _CMP_EQ_OQ));
        }
        if (_mm256_movemask_ps(exact) != 0xFF) break;
        float* o = out + 4 * i;
        if (!_mm_test_all_ones(_mm_cmpeq_epi16(_mm_max_epu16(most, last), last))) {
            for (int c = 0; c < 3; ++c) _mm256_storeu_ps(o + 8 * c, folded8(curves, c, _mm256_loadu_ps(p + 8 * c)));
        } else {
            for (int c = 0; c < 3; ++c)
                for (int k = 0; k < 8; ++k) o[8 * c + k] = tables[c][bits[8 * c + k]];
        }
        _mm256_storeu_ps(o + 24, _mm256_loadu_ps(p + 24));
    }
    foldedBlocksAvx2(curves, in + 4 * i, out + 4 * i, count - i);
}
#else
void fillByHalf(ColorCurvesPayload&) {}
#endif

void colorCurvesSpan(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams&,
                     const void* payload) {
    const auto& curves = *static_cast<const ColorCurvesPayload*>(payload);
    if (curves.colorSpace == ColorSpace::extendedLinearSRGB) {
#if defined(__x86_64__)
        if (avx2Available()) {
            linearSpanAvx2(curves, in[0], out, count);
            return;
        }
#endif
        linearSpanPortable(curves, in[0], out, count);
        return;
    }
#if defined(__x86_64__)
    if (!curves.byHalf.empty()) {
        foldedByHalfSpanAvx2(curves, in[0], out, count);
        return;
    }
    if (avx2Available()) {
        foldedSpanAvx2(curves, in[0], out, count);
        return;
    }
#endif
    foldedSpanPortable(curves, in[0], out, count);
}

// The kernel over channel blocks, where colorCurvesSpan takes an AVX2 path.
bool colorCurvesBlocks(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams&,
                       const void* payload) {
#if defined(__x86_64__)
    const auto& curves = *static_cast<const ColorCurvesPayload*>(payload);
    if (curves.colorSpace == ColorSpace::extendedLinearSRGB) {
        if (!avx2Available()) return false;
        linearBlocksAvx2(curves, in[0], out, count);
        return true;
    }
    if (!curves.byHalf.empty()) {
        foldedByHalfBlocksAvx2(curves, in[0], out, count);
        return true;
    }
    if (!avx2Available()) return false;
    foldedBlocksAvx2(curves, in[0], out, count);
    return true;
#else
    (void)in, (void)out, (void)count, (void)payload;
    return false;
#endif
}

void registerColorCurvesKernel() {
    static const bool registered = [] {
        KernelRegistry::shared().registerPointKernel(kColorCurves, colorCurvesSpan, {colorCurvesBlocks, true});
        return true;
    }();
    (void)registered;
}

bool sameCurves(const ColorCurvesPayload& curves, std::span<const float> data, float low, float scale, ColorSpace space) {
    return curves.colorSpace == space && curves.low == low && curves.scale == scale &&
           std::equal(data.begin(), data.end(), curves.table.begin(), curves.table.end());
}

// A preview rebuilds its graph every frame with the same curves, so the last
// prepared payload is kept and reused while the curves are unchanged.
std::shared_ptr<const ColorCurvesPayload> preparedCurves(std::span<const float> data, float low, float width,
                                                         ColorSpace space) {
    static std::mutex mutex;
    static std::shared_ptr<const ColorCurvesPayload> last;
    const int entries = static_cast<int>(data.size() / 3);
    const float scale = static_cast<float>(entries - 1) / width;
    {
        std::lock_guard guard(mutex);
        if (last && sameCurves(*last, data, low, scale, space)) return last;
    }
    auto payload = std::make_shared<ColorCurvesPayload>();
    payload->table.assign(data.begin(), data.end());
    payload->entries = entries;
    payload->low = low;
    payload->scale = scale;
    payload->colorSpace = space;
    if (space != ColorSpace::extendedLinearSRGB) {
        foldCurves(*payload);
        fillByHalf(*payload);
    } else
        fillSteps(*payload);
    std::lock_guard guard(mutex);
    last = payload;
    return payload;
}

} // namespace

namespace filters {

Image colorCurves(const Image& input, std::span<const float> curvesData, Float2 domain, ColorSpace colorSpace) {
    registerColorCurvesKernel();
    if (!input) return {};
    if (curvesData.size() % 3 != 0 || curvesData.size() < 6) return {};
    const float width = domain[1] - domain[0];
    if (!std::isfinite(domain[0]) || !std::isfinite(domain[1]) || !std::isfinite(width) || width == 0.0f) return {};
    auto payload = preparedCurves(curvesData, domain[0], width, colorSpace);
    return makeImage({.name = kColorCurves,
                      .params = {{"inputCurvesDomain", domain}, {"inputCurvesCount", std::int32_t{payload->entries}}},
                      .inputs = {input},
                      .size = input.size(),
                      .payload = std::move(payload),
                      .colorSpace = colorSpace});
}

} // namespace filters

} // namespace tw
