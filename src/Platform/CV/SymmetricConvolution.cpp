#include "Platform/CV/SymmetricConvolution.h"

#include "Platform/Foundation/ThreadScratch.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TW_HAVE_AVX2_CONVOLUTION 1
#endif

namespace tw::cvops {

namespace {

// How far taps r - j and r + j lie before and after the centre tap.
std::ptrdiff_t offsetOf(TapLines taps, int j) { return static_cast<std::ptrdiff_t>(j) * taps.stride; }

// Compiled with -ffp-contract=off (see CMakeLists.txt): a fused multiply-add
// here would round once where the other path rounds twice.
void convolvePortable(TapLines taps, const float* weights, int radius, float* out, std::size_t first,
                      std::size_t end) {
    const float* centre = taps.centre;
    for (std::size_t i = first; i < end; ++i) {
        float sum = centre[i] * weights[0];
        for (int j = 1; j <= radius; ++j)
            sum = sum + (centre[static_cast<std::ptrdiff_t>(i) - offsetOf(taps, j)] +
                         centre[static_cast<std::ptrdiff_t>(i) + offsetOf(taps, j)]) *
                            weights[j];
        out[i] = sum;
    }
}

void spreadColourPortable(const float* rgb, float alpha, float* rgba, std::size_t first, std::size_t pixels) {
    for (std::size_t p = first; p < pixels; ++p) {
        for (std::size_t c = 0; c < 3; ++c) rgba[4 * p + c] = rgb[3 * p + c];
        rgba[4 * p + 3] = alpha;
    }
}

#if TW_HAVE_AVX2_CONVOLUTION
bool useAvx2() {
    // The same switch as the kernels' AVX2 files: TINTWELL_DISABLE_AVX2=1 runs the portable loop.
    // Every AVX2 core also has F16C, which the row groups of halves take.
    static const bool use = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("f16c") &&
                            std::getenv("TINTWELL_DISABLE_AVX2") == nullptr;
    return use;
}

// a + b as a fused a * 1 + b: the product is exact, so the one rounding is
// the add's and the floats are vaddps's. Cores whose adders are a port pair
// of their own (AMD's) run it beside the sums' adds, on the multipliers.
__attribute__((target("avx2,fma"), always_inline)) inline __m256 pairSum(__m256 a, __m256 b) {
    return _mm256_fmadd_ps(a, _mm256_set1_ps(1.0f), b);
}

// a + b on the adders, beside pairSum: a step's pair sums are split between
// the two (see balancedPairSum), so neither pair of ports waits on the other.
__attribute__((target("avx2,fma"), always_inline)) inline __m256 addedPairSum(__m256 a, __m256 b) {
    return _mm256_add_ps(a, b);
}

// Pair `k` of a step as pairSum or as a plain add, alternately: the same float
// either way, and a step of sums then takes as many operations on the
// multipliers (its products, half its pair sums) as on the adders (its sums,
// the other half), where pairSum alone would leave the adders a third idle.
template <int k>
__attribute__((target("avx2,fma"), always_inline)) inline __m256 balancedPairSum(__m256 a, __m256 b) {
    if constexpr (k % 2 == 0) return pairSum(a, b);
    else return addedPairSum(a, b);
}

template <int Lanes, int k = 0>
__attribute__((target("avx2,fma"), always_inline)) inline void addTaps(const float* a, const float* b, __m256 w,
                                                                   __m256 (&sums)[Lanes]) {
    if constexpr (k < Lanes) {
        sums[k] = _mm256_add_ps(sums[k], _mm256_mul_ps(balancedPairSum<k>(_mm256_loadu_ps(a + 8 * k),
                                                                          _mm256_loadu_ps(b + 8 * k)),
                                                       w));
        addTaps<Lanes, k + 1>(a, b, w, sums);
    }
}

// `Lanes` vectors of sums from float `i` on: the centre tap times the first
// weight, then each pair of taps added before its weight multiplies it.
// Multiplies and adds are separate instructions: the portable loop's floats.
// The pair's lines are found by stepping from the centre, so a step of the
// sums is its loads, its arithmetic and two pointer moves.
template <int Lanes>
__attribute__((target("avx2,fma"), always_inline)) inline void symmetricSums(TapLines taps, const float* weights,
                                                                         int radius, std::size_t i,
                                                                         __m256 (&sums)[Lanes]) {
    const float* a = taps.centre + i;
    const float* b = a;
    const __m256 w0 = _mm256_set1_ps(weights[0]);
#pragma GCC unroll 8
    for (int k = 0; k < Lanes; ++k) sums[k] = _mm256_mul_ps(_mm256_loadu_ps(a + 8 * k), w0);
    for (int j = 1; j <= radius; ++j) {
        a -= taps.stride;
        b += taps.stride;
        addTaps<Lanes>(a, b, _mm256_set1_ps(weights[j]), sums);
    }
}

// The sums of two lines whose taps are one stride apart, `Lanes` vectors of
// each from float `i` on. At step j the first line adds taps y - j and y + j,
// the second y + 1 - j and y + 1 + j; y + j and y + 1 - j are the lines the
// step before loaded, so a step loads two lines for two lines' sums where two
// single lines load four. The floats are symmetricSums's.
template <int Lanes>
__attribute__((target("avx2,fma"), always_inline)) inline void symmetricSumPairs(TapLines taps, const float* weights,
                                                                             int radius, std::size_t i,
                                                                             __m256 (&first)[Lanes],
                                                                             __m256 (&second)[Lanes]) {
    const float* low = taps.centre + i;      // line y - j
    const float* high = low + taps.stride;    // line y + 1 + j
    __m256 lower[Lanes], upper[Lanes];       // lines y + 1 - j and y + j, loaded the step before
    const __m256 w0 = _mm256_set1_ps(weights[0]);
#pragma GCC unroll 4
    for (int k = 0; k < Lanes; ++k) {
        lower[k] = _mm256_loadu_ps(low + 8 * k);
        upper[k] = _mm256_loadu_ps(high + 8 * k);
        first[k] = _mm256_mul_ps(lower[k], w0);
        second[k] = _mm256_mul_ps(upper[k], w0);
    }
    for (int j = 1; j <= radius; ++j) {
        low -= taps.stride;
        high += taps.stride;
        const __m256 w = _mm256_set1_ps(weights[j]);
#pragma GCC unroll 4
        for (int k = 0; k < Lanes; ++k) {
            const __m256 below = _mm256_loadu_ps(low + 8 * k), above = _mm256_loadu_ps(high + 8 * k);
            // One line's pair sums on the multipliers, the other's on the adders (see balancedPairSum).
            first[k] = _mm256_add_ps(first[k], _mm256_mul_ps(pairSum(below, upper[k]), w));
            second[k] = _mm256_add_ps(second[k], _mm256_mul_ps(addedPairSum(lower[k], above), w));
            lower[k] = below;
            upper[k] = above;
        }
    }
}

// Four vectors at a time (eight RGBA pixels), so each weight is broadcast once
// for 32 floats and four sums are in flight.
__attribute__((target("avx2,fma"))) std::size_t convolveAvx2(TapLines taps, const float* weights, int radius, float* out,
                                                         std::size_t count) {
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

// Eight pixels' colour (s0 = r0 g0 b0 r1 g1 b1 r2 g2, s1 = b2 r3 g3 b3 r4 g4
// b4 r5, s2 = g5 b5 r6 g6 b6 r7 g7 b7) spread to RGBA with `alphas` by
// shuffles alone.
__attribute__((target("avx2,fma"), always_inline)) inline void storeColourAvx2(const __m256 (&s)[3], __m256 alphas,
                                                                           float* out) {
    const __m256 p01 = _mm256_permutevar8x32_ps(s[0], _mm256_setr_epi32(0, 1, 2, 0, 3, 4, 5, 0));
    const __m256 p23 = _mm256_blend_ps(_mm256_permutevar8x32_ps(s[0], _mm256_setr_epi32(6, 7, 0, 0, 0, 0, 0, 0)),
                                       _mm256_permutevar8x32_ps(s[1], _mm256_setr_epi32(0, 0, 0, 0, 1, 2, 3, 0)), 0x74);
    const __m256 p45 = _mm256_blend_ps(_mm256_permutevar8x32_ps(s[1], _mm256_setr_epi32(4, 5, 6, 0, 7, 0, 0, 0)),
                                       _mm256_permutevar8x32_ps(s[2], _mm256_setr_epi32(0, 0, 0, 0, 0, 0, 1, 0)), 0x60);
    const __m256 p67 = _mm256_permutevar8x32_ps(s[2], _mm256_setr_epi32(2, 3, 4, 0, 5, 6, 7, 0));
    _mm256_storeu_ps(out, _mm256_blend_ps(p01, alphas, 0x88));
    _mm256_storeu_ps(out + 8, _mm256_blend_ps(p23, alphas, 0x88));
    _mm256_storeu_ps(out + 16, _mm256_blend_ps(p45, alphas, 0x88));
    _mm256_storeu_ps(out + 24, _mm256_blend_ps(p67, alphas, 0x88));
}

// Sixteen, then eight pixels of colour lines (three floats a pixel) at a
// time, the sums of convolveAvx2's, then spread to RGBA with `alpha`; answers
// the pixels it did. Six sums in flight cover the adds' latency, which three
// alone (one step of three sums a cycle) would not.
__attribute__((target("avx2,fma"))) std::size_t convolveColourAvx2(TapLines taps, const float* weights, int radius,
                                                               float alpha, float* rgba, std::size_t pixels) {
    const __m256 alphas = _mm256_set1_ps(alpha);
    std::size_t p = 0;
    for (; p + 16 <= pixels; p += 16) {
        __m256 s[6];
        symmetricSums(taps, weights, radius, 3 * p, s);
        storeColourAvx2({s[0], s[1], s[2]}, alphas, rgba + 4 * p);
        storeColourAvx2({s[3], s[4], s[5]}, alphas, rgba + 4 * p + 32);
    }
    for (; p + 8 <= pixels; p += 8) {
        __m256 s[3];
        symmetricSums(taps, weights, radius, 3 * p, s);
        storeColourAvx2(s, alphas, rgba + 4 * p);
    }
    return p;
}

// The same for two lines one stride apart (symmetricSumPairs), eight pixels of each at a time.
__attribute__((target("avx2,fma"))) std::size_t convolveColourPairAvx2(TapLines taps, const float* weights, int radius,
                                                                   float alpha, float* first, float* second,
                                                                   std::size_t pixels) {
    const __m256 alphas = _mm256_set1_ps(alpha);
    std::size_t p = 0;
    for (; p + 8 <= pixels; p += 8) {
        __m256 s[3], t[3];
        symmetricSumPairs(taps, weights, radius, 3 * p, s, t);
        storeColourAvx2(s, alphas, first + 4 * p);
        storeColourAvx2(t, alphas, second + 4 * p);
    }
    return p;
}

// Two pixels of a row as RGBA floats: the floats themselves, or the halves
// turned into floats by F16C's conversion (exact: every half is a float).
__attribute__((target("avx2,fma,f16c"), always_inline)) inline __m256 twoPixels(const float* row, std::size_t x) {
    return _mm256_loadu_ps(row + 4 * x);
}
__attribute__((target("avx2,fma,f16c"), always_inline)) inline __m256 twoPixels(const std::uint16_t* row,
                                                                            std::size_t x) {
    return _mm256_cvtph_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4 * x)));
}
__attribute__((target("avx2,fma,f16c"), always_inline)) inline float channelOf(const float* row, std::size_t i) {
    return row[i];
}
__attribute__((target("avx2,fma,f16c"), always_inline)) inline float channelOf(const std::uint16_t* row,
                                                                           std::size_t i) {
    return _cvtsh_ss(row[i]);
}

// A row group's lines: pixel x of the eight rows at lines + 24 x, its reds
// (row 0 ... 7), then its greens, then its blues. Two pixels at a time, by
// shuffles alone; `differs` gathers the alpha bits that are not `alpha`.
// Rows kept as halves are turned into floats as they are read, so they are
// never written out as float rows first.
template <typename Pixel>
__attribute__((target("avx2,fma,f16c"))) void turnRowsAvx2(const Pixel* const (&rows)[kRowGroup], std::size_t width,
                                                           std::uint32_t alpha, float* lines, std::uint32_t& differs) {
    const __m256i expected = _mm256_set1_epi32(static_cast<int>(alpha));
    __m256i off = _mm256_setzero_si256();
    std::size_t x = 0;
    for (; x + 2 <= width; x += 2) {
        // Per half of four rows: [r g b a] of rows 0..3 of pixel x | the same of pixel x + 1.
        __m256 colour[2][4];
        for (int half = 0; half < 2; ++half) {
            const Pixel* const* r = rows + 4 * half;
            const __m256 v0 = twoPixels(r[0], x), v1 = twoPixels(r[1], x);
            const __m256 v2 = twoPixels(r[2], x), v3 = twoPixels(r[3], x);
            const __m256 rg01 = _mm256_unpacklo_ps(v0, v1), ba01 = _mm256_unpackhi_ps(v0, v1);
            const __m256 rg23 = _mm256_unpacklo_ps(v2, v3), ba23 = _mm256_unpackhi_ps(v2, v3);
            colour[half][0] = _mm256_shuffle_ps(rg01, rg23, 0x44);
            colour[half][1] = _mm256_shuffle_ps(rg01, rg23, 0xEE);
            colour[half][2] = _mm256_shuffle_ps(ba01, ba23, 0x44);
            colour[half][3] = _mm256_shuffle_ps(ba01, ba23, 0xEE);
            off = _mm256_or_si256(off, _mm256_xor_si256(_mm256_castps_si256(colour[half][3]), expected));
        }
        float* line = lines + 24 * x;
        for (int c = 0; c < 3; ++c) {
            _mm256_store_ps(line + 8 * c, _mm256_permute2f128_ps(colour[0][c], colour[1][c], 0x20));
            _mm256_store_ps(line + 24 + 8 * c, _mm256_permute2f128_ps(colour[0][c], colour[1][c], 0x31));
        }
    }
    differs |= static_cast<std::uint32_t>(!_mm256_testz_si256(off, off));
    for (; x < width; ++x)
        for (int k = 0; k < kRowGroup; ++k) {
            for (int c = 0; c < 3; ++c) lines[24 * x + 8 * c + k] = channelOf(rows[k], 4 * x + c);
            const float a = channelOf(rows[k], 4 * x + 3);
            std::uint32_t bits;
            std::memcpy(&bits, &a, sizeof bits);
            differs |= bits ^ alpha;
        }
}

// One pixel's red, green, blue and alpha of the eight rows (a register each,
// a lane a row) as the rows' RGBA pixels: rows k and k + 4 in the halves of `rows[k]`.
__attribute__((target("avx2,fma"), always_inline)) inline void turnBackAvx2(const __m256 (&s)[3], __m256 alphas,
                                                                        __m256 (&rows)[4]) {
    const __m256 rg01 = _mm256_unpacklo_ps(s[0], s[1]), rg23 = _mm256_unpackhi_ps(s[0], s[1]);
    const __m256 ba01 = _mm256_unpacklo_ps(s[2], alphas), ba23 = _mm256_unpackhi_ps(s[2], alphas);
    rows[0] = _mm256_shuffle_ps(rg01, ba01, 0x44);
    rows[1] = _mm256_shuffle_ps(rg01, ba01, 0xEE);
    rows[2] = _mm256_shuffle_ps(rg23, ba23, 0x44);
    rows[3] = _mm256_shuffle_ps(rg23, ba23, 0xEE);
}

// Whether a turned line holds any colour bit but +0's.
__attribute__((target("avx2,fma"), always_inline)) inline bool lineIsLit(const float* line) {
    const __m256i any = _mm256_or_si256(_mm256_or_si256(_mm256_castps_si256(_mm256_load_ps(line)),
                                                        _mm256_castps_si256(_mm256_load_ps(line + 8))),
                                        _mm256_castps_si256(_mm256_load_ps(line + 16)));
    return !_mm256_testz_si256(any, any);
}

// litBefore[l + 1] - litBefore[l] = whether line l is lit, for lines [first, end), from litBefore[first] = 0.
__attribute__((target("avx2,fma"))) void countLitLinesAvx2(const float* lines, std::size_t first, std::size_t end,
                                                           std::uint32_t* litBefore) {
    litBefore[first] = 0;
    for (std::size_t l = first; l < end; ++l)
        litBefore[l + 1] = litBefore[l] + static_cast<std::uint32_t>(lineIsLit(lines + l * 3 * kRowGroup));
}

// The group's sums, two pixels a step (symmetricSumPairs over the turned
// lines, 24 floats apart), turned back into the rows' pixels. `litBefore[i]`
// counts the lit lines before line i (from the first output's on; it reaches
// back `radius` lines): an output whose taps are all +0 sums to +0 (+0 times
// a weight, and +0 plus +0, are +0), so a glow's dark stretches are written
// as +0 without their sums. `Colour`: the rows are written as colour, three
// floats a pixel (and one float past the last blue), not as RGBA.
template <bool Colour>
__attribute__((target("avx2,fma"))) void convolveRowGroupAvx2(const float* lines, const std::uint32_t* litBefore,
                                                              const float* weights, int radius, float alpha,
                                                              std::size_t count, float* const (&out)[kRowGroup]) {
    constexpr std::size_t step = Colour ? 3 : 4;
    const __m256 alphas = _mm256_set1_ps(alpha);
    const auto dark = [&](std::size_t i, std::size_t outputs) {
        const std::ptrdiff_t from = static_cast<std::ptrdiff_t>(i) - radius;
        const std::ptrdiff_t to = static_cast<std::ptrdiff_t>(i + outputs) + radius;
        return litBefore[to] == litBefore[from];
    };
    std::size_t i = 0;
    for (; i + 2 <= count; i += 2) {
        __m256 s[3], t[3];
        if (dark(i, 2)) {
            for (int c = 0; c < 3; ++c) s[c] = t[c] = _mm256_setzero_ps();
        } else {
            symmetricSumPairs({lines + 24 * i, 24}, weights, radius, 0, s, t);
        }
        __m256 a[4], b[4];
        turnBackAvx2(s, alphas, a);
        turnBackAvx2(t, alphas, b);
        for (int k = 0; k < 4; ++k) {
            if constexpr (Colour) {
                // Each pixel's four floats three floats on from the last's:
                // its red overwrites the alpha before it, and no shuffle is needed.
                _mm_storeu_ps(out[k] + 3 * i, _mm256_castps256_ps128(a[k]));
                _mm_storeu_ps(out[k] + 3 * i + 3, _mm256_castps256_ps128(b[k]));
                _mm_storeu_ps(out[k + 4] + 3 * i, _mm256_extractf128_ps(a[k], 1));
                _mm_storeu_ps(out[k + 4] + 3 * i + 3, _mm256_extractf128_ps(b[k], 1));
            } else {
                _mm256_storeu_ps(out[k] + 4 * i, _mm256_permute2f128_ps(a[k], b[k], 0x20));
                _mm256_storeu_ps(out[k + 4] + 4 * i, _mm256_permute2f128_ps(a[k], b[k], 0x31));
            }
        }
    }
    if (i < count) {
        __m256 s[3];
        if (dark(i, 1)) {
            for (int c = 0; c < 3; ++c) s[c] = _mm256_setzero_ps();
        } else {
            symmetricSums({lines + 24 * i, 24}, weights, radius, 0, s);
        }
        __m256 a[4];
        turnBackAvx2(s, alphas, a);
        for (int k = 0; k < 4; ++k) {
            _mm_storeu_ps(out[k] + step * i, _mm256_castps256_ps128(a[k]));
            _mm_storeu_ps(out[k + 4] + step * i, _mm256_extractf128_ps(a[k], 1));
        }
    }
}
#endif

} // namespace

namespace {

template <typename Pixel>
bool convolveColourRowGroup(const Pixel* const (&rows)[kRowGroup], std::size_t width, const float* weights, int radius,
                            std::uint32_t alphaBits, float alpha, std::size_t first, std::size_t count,
                            float* const (&out)[kRowGroup], float* lines, bool colour) {
#if TW_HAVE_AVX2_CONVOLUTION
    if (!useAvx2() || width == 0) return false;
    const std::size_t pad = static_cast<std::size_t>(radius), line = 3 * kRowGroup;
    std::uint32_t differs = 0;
    turnRowsAvx2(rows, width, alphaBits, lines + pad * line, differs);
    if (differs != 0) return false;
    // The edge pixels' lines, `radius` times before and after the row.
    for (std::size_t p = 0; p < pad; ++p) {
        std::memcpy(lines + p * line, lines + pad * line, line * sizeof(float));
        std::memcpy(lines + (pad + width + p) * line, lines + (pad + width - 1) * line, line * sizeof(float));
    }
    // Lit lines counted from the first tap of the first output to the last of the last.
    const std::size_t firstLine = first, endLine = pad + first + count + pad;
    thread_local ThreadScratch<std::vector<std::uint32_t>> litBeforeKept;
    std::vector<std::uint32_t>& litBefore = *litBeforeKept;
    if (litBefore.size() < width + 2 * pad + 1) litBefore.resize(width + 2 * pad + 1);
    countLitLinesAvx2(lines, firstLine, endLine, litBefore.data());
    if (colour)
        convolveRowGroupAvx2<true>(lines + (pad + first) * line, litBefore.data() + pad + first, weights, radius, alpha,
                                   count, out);
    else
        convolveRowGroupAvx2<false>(lines + (pad + first) * line, litBefore.data() + pad + first, weights, radius, alpha,
                                    count, out);
    return true;
#else
    (void)rows, (void)width, (void)weights, (void)radius, (void)alphaBits, (void)alpha, (void)first, (void)count,
        (void)out, (void)lines, (void)colour;
    return false;
#endif
}

} // namespace

bool symmetricConvolveColourRowGroup(const float* const (&rows)[kRowGroup], std::size_t width, const float* weights,
                                     int radius, std::uint32_t alphaBits, float alpha, std::size_t first,
                                     std::size_t count, float* const (&out)[kRowGroup], float* lines,
                                     RowGroupOutput output) {
    return convolveColourRowGroup(rows, width, weights, radius, alphaBits, alpha, first, count, out, lines,
                                  output == RowGroupOutput::colour);
}

bool symmetricConvolveColourRowGroup(const std::uint16_t* const (&rows)[kRowGroup], std::size_t width,
                                     const float* weights, int radius, std::uint32_t alphaBits, float alpha,
                                     std::size_t first, std::size_t count, float* const (&out)[kRowGroup],
                                     float* lines, RowGroupOutput output) {
    return convolveColourRowGroup(rows, width, weights, radius, alphaBits, alpha, first, count, out, lines,
                                  output == RowGroupOutput::colour);
}

void symmetricConvolveColourLine(TapLines taps, const float* weights, int radius, float alpha, float* scratch,
                                 float* rgba, std::size_t pixels) {
    std::size_t done = 0;
#if TW_HAVE_AVX2_CONVOLUTION
    if (useAvx2()) done = convolveColourAvx2(taps, weights, radius, alpha, rgba, pixels);
#endif
    convolvePortable(taps, weights, radius, scratch, 3 * done, 3 * pixels);
    spreadColourPortable(scratch, alpha, rgba, done, pixels);
}

void symmetricConvolveColourLinePair(TapLines taps, const float* weights, int radius, float alpha, float* scratch,
                                     float* first, float* second, std::size_t pixels) {
    std::size_t done = 0;
#if TW_HAVE_AVX2_CONVOLUTION
    if (useAvx2()) done = convolveColourPairAvx2(taps, weights, radius, alpha, first, second, pixels);
#endif
    if (done == pixels) return;
    convolvePortable(taps, weights, radius, scratch, 3 * done, 3 * pixels);
    spreadColourPortable(scratch, alpha, first, done, pixels);
    convolvePortable({taps.centre + taps.stride, taps.stride}, weights, radius, scratch, 3 * done, 3 * pixels);
    spreadColourPortable(scratch, alpha, second, done, pixels);
}

void symmetricConvolveLine(TapLines taps, const float* weights, int radius, float* out, std::size_t count) {
    std::size_t done = 0;
#if TW_HAVE_AVX2_CONVOLUTION
    if (useAvx2()) done = convolveAvx2(taps, weights, radius, out, count);
#endif
    convolvePortable(taps, weights, radius, out, done, count);
}

} // namespace tw::cvops
