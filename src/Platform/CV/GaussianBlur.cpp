#include "Platform/CV/GaussianBlur.h"

#include "Platform/CV/SymmetricConvolution.h"
#include "Platform/Foundation/ThreadScratch.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tw::cvops {

namespace {

void copyRegion(ConstFloatImageView source, OutputRegion region) {
    for (int row = 0; row < region.height; ++row) {
        const float* from = source.data + static_cast<std::size_t>(region.y + row) * source.rowStride +
                            static_cast<std::size_t>(region.x) * 4;
        std::memcpy(region.data + static_cast<std::size_t>(row) * region.rowStride, from,
                    static_cast<std::size_t>(region.width) * 4 * sizeof(float));
    }
}

// OpenCV's own kernel for a float image and this sigma (GaussianBlur picks the
// size as round(8 sigma + 1), made odd, and a float kernel), kept as its
// centre weight and the weights out to one side: the kernel is symmetric.
// OpenCV's filter itself is not used: on float RGBA its row filter ran at about
// two multiply-adds a cycle, and a 4K frame's two glows spent a fifth of the
// frame in it; our sums (symmetric pairs added first, AVX2) take half its time.
std::vector<float> gaussianWeights(float sigma) {
    const double s = sigma;
    const int size = cvRound(s * 8 + 1) | 1;
    const cv::Mat kernel = cv::getGaussianKernel(size, s, CV_32F);
    const int radius = size / 2;
    std::vector<float> weights(static_cast<std::size_t>(radius) + 1);
    for (int j = 0; j <= radius; ++j) weights[static_cast<std::size_t>(j)] = kernel.at<float>(radius + j);
    return weights;
}

// The weights for `sigma`, kept per thread: a band's rows pass asks for them
// every few rows, and OpenCV's kernel takes its sums in double each time.
const std::vector<float>& weightsFor(float sigma) {
    thread_local float last = 0.0f;
    thread_local bool known = false;
    thread_local std::vector<float> weights;
    if (!known || std::memcmp(&last, &sigma, sizeof sigma) != 0) {
        weights = sigma > 0.01f ? gaussianWeights(sigma) : std::vector<float>();
        last = sigma;
        known = true;
    }
    return weights;
}

enum class Direction { rows, columns };

const float* rowOf(ConstFloatImageView source, int y) {
    return source.data + static_cast<std::size_t>(y) * source.rowStride;
}

// Per-thread lines, grown once and reused by every later band.
struct Lines {
    std::vector<float> padded; // a padded row, or a strip's rows
    std::vector<float> colour; // a line's red, green and blue sums
    std::vector<float> group;  // a row group turned on its side
    std::vector<std::uint32_t> litBefore; // a strip's lit rows above each of its rows
    std::vector<unsigned char> colourRows; // which of a columns band's rows are colour rows
};

// Lines that start on a cache line: `floats` holds kLineAlignFloats more
// than they need.
constexpr std::size_t kLineAlignFloats = 64 / sizeof(float);

float* alignedLine(std::vector<float>& floats) {
    const auto address = reinterpret_cast<std::uintptr_t>(floats.data());
    return floats.data() + ((64 - address % 64) % 64) / sizeof(float);
}

Lines& threadLines() {
    thread_local ThreadScratch<Lines> linesKept;
    Lines& lines = *linesKept;
    return lines;
}

// A glow's working images are opaque: alpha 1 everywhere, and the blur of a
// constant is the same float for every pixel. Lines whose pixels all share
// one alpha, bit for bit, are blurred as red, green and blue only (three
// floats a pixel, a quarter fewer sums), and the alpha is taken once: the sums
// of a line whose taps all hold it, so every float is the one the
// four-channel sums give.
std::uint32_t bitsOf(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// The rows pass's own intermediate (gaussianBlurRowsForColumns) keeps a row
// whose pixels share one alpha as its colour alone, three floats a pixel from
// the row's start, with that alpha and kColourRowMark in the row's last two
// floats: a quarter fewer bytes written and read back by the columns. The mark
// is a signalling NaN, which no sum ever gives (a NaN that arithmetic makes is
// quiet), so a row of RGBA sums, whose last float is its last pixel's summed
// alpha, never carries it. Rows narrower than kColourRowMinWidth pixels have no
// room for the colour, the float that row groups write past it, and the tail.
constexpr std::uint32_t kColourRowMark = 0x7F8A11CEu;
constexpr std::size_t kColourRowMinWidth = 4;

bool isColourRow(const float* row, std::size_t width) { return bitsOf(row[4 * width - 1]) == kColourRowMark; }

void markColourRow(float* row, std::size_t width, float alpha) {
    row[4 * width - 2] = alpha;
    std::memcpy(row + 4 * width - 1, &kColourRowMark, sizeof kColourRowMark);
}

// Pixel `x`'s alpha of a row, a colour row or not.
float alphaAt(const float* row, std::size_t width, std::size_t x, bool colour) {
    return colour ? row[4 * width - 2] : row[4 * x + 3];
}

float blurredConstant(float alpha, const std::vector<float>& weights) {
    const int radius = static_cast<int>(weights.size()) - 1;
    float out = 0.0f;
    symmetricConvolveLine({&alpha, 0}, weights.data(), radius, &out, 1);
    return out;
}

#if defined(__x86_64__)
bool hasAvx2() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

// Two pixels a register: [r0 g0 b0 a0 r1 g1 b1 a1] to [r0 g0 b0 r1 g1 b1 a0 a1];
// only shuffles, so the floats are the portable loop's.
// `lit` gathers the colour bits, as packColour's.
__attribute__((target("avx2"))) std::size_t packColourAvx2(const float* rgba, float* rgb, std::size_t pixels,
                                                           std::uint32_t alpha, std::uint32_t& differs,
                                                           std::uint32_t& lit) {
    const __m256i order = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
    const __m256i alphas = _mm256_setr_epi32(0, 0, 0, -1, 0, 0, 0, -1);
    const __m256i expected = _mm256_set1_epi32(static_cast<int>(alpha));
    __m256i off = _mm256_setzero_si256(), colour = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + 2 <= pixels; i += 2) {
        const __m256 two = _mm256_loadu_ps(rgba + 4 * i);
        off = _mm256_or_si256(off, _mm256_and_si256(_mm256_xor_si256(_mm256_castps_si256(two), expected), alphas));
        colour = _mm256_or_si256(colour, _mm256_andnot_si256(alphas, _mm256_castps_si256(two)));
        _mm256_storeu_ps(rgb + 3 * i, _mm256_permutevar8x32_ps(two, order));
    }
    differs |= static_cast<std::uint32_t>(!_mm256_testz_si256(off, off));
    lit |= static_cast<std::uint32_t>(!_mm256_testz_si256(colour, colour));
    return i;
}

// A half as the float F16C's conversion gives (every half is a float exactly).
__attribute__((target("f16c"))) float halfAsFloat(std::uint16_t half) { return _cvtsh_ss(half); }

#endif

// `pixels` RGBA pixels' colour as three floats each, and whether they all hold
// `alpha`, bit for bit; `lit` (when given) is set when any colour bit is not
// a +0's. Writes up to two floats past the last pixel's blue.
bool packColour(const float* rgba, float* rgb, std::size_t pixels, std::uint32_t alpha, bool* lit = nullptr) {
    std::uint32_t differs = 0, colour = 0;
    std::size_t i = 0;
#if defined(__x86_64__)
    if (hasAvx2()) i = packColourAvx2(rgba, rgb, pixels, alpha, differs, colour);
#endif
    for (; i < pixels; ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            rgb[3 * i + c] = rgba[4 * i + c];
            colour |= bitsOf(rgba[4 * i + c]);
        }
        differs |= bitsOf(rgba[4 * i + 3]) ^ alpha;
    }
    if (lit) *lit = colour != 0;
    return differs == 0;
}

// A row's colour between `radius` copies of its edge pixels' (three floats a
// pixel), when its pixels all hold `alpha`; else nothing.
bool padColourRow(const float* in, std::size_t width, std::size_t pad, std::uint32_t alpha, float* padded) {
    if (!packColour(in, padded + pad, width, alpha)) return false;
    const float* last = in + (width - 1) * 4;
    for (std::size_t p = 0; p < pad; p += 3)
        for (std::size_t c = 0; c < 3; ++c) {
            padded[p + c] = in[c];
            padded[pad + width * 3 + p + c] = last[c];
        }
    return true;
}

// Each row is copied between `radius` edge pixels on either side (the edge
// pixel itself, or transparent black), so every output pixel reads its taps
// as one shifted view of the padded row: the edges need no code of their own.
// With clamped edges, a row whose pixels share one alpha is summed as colour
// only (see bitsOf), in a padded row of its own. `colourRows`: such a row is
// written as a colour row (see kColourRowMark), when the region spans whole
// rows wide enough for one.
void blurRows(ConstFloatImageView source, OutputRegion region, const std::vector<float>& weights, EdgeMode edges,
              bool colourRows) {
    const int radius = static_cast<int>(weights.size()) - 1;
    const std::size_t width = static_cast<std::size_t>(source.width);
    colourRows = colourRows && edges == EdgeMode::clamp && region.x == 0 && region.width == source.width &&
                 width >= kColourRowMinWidth;
    const std::size_t pad = static_cast<std::size_t>(radius) * 4, colourPad = static_cast<std::size_t>(radius) * 3;
    const std::size_t colourFloats = width * 3 + 2 * colourPad + 2, count = static_cast<std::size_t>(region.width);
    Lines& lines = threadLines();
    if (lines.padded.size() < width * 4 + 2 * pad + colourFloats) lines.padded.resize(width * 4 + 2 * pad + colourFloats);
    if (lines.colour.size() < count * 3 + 2) lines.colour.resize(count * 3 + 2);
    float* padded = lines.padded.data();
    float* colourPadded = padded + width * 4 + 2 * pad;
    const TapLines taps{padded + pad + static_cast<std::size_t>(region.x) * 4, 4};
    const TapLines colourTaps{colourPadded + colourPad + static_cast<std::size_t>(region.x) * 3, 3};
    float shared = 0.0f, blurredAlpha = 0.0f; // the alpha last shared by a row, and its blur
    bool known = false;
    const auto blurredAlphaOf = [&](float alpha) {
        if (!known || bitsOf(shared) != bitsOf(alpha)) {
            shared = alpha;
            blurredAlpha = blurredConstant(shared, weights);
            known = true;
        }
        return blurredAlpha;
    };
    // Eight rows at a time where they share one alpha (symmetricConvolveColourRowGroup).
    const std::size_t groupFloats = rowGroupLineFloats(width, radius) + kLineAlignFloats;
    if (edges == EdgeMode::clamp && region.height >= kRowGroup && lines.group.size() < groupFloats)
        lines.group.resize(groupFloats);
    int singlesEnd = 0; // rows of a group that did not share one alpha go one by one
    for (int row = 0; row < region.height;) {
        if (edges == EdgeMode::clamp && row >= singlesEnd && row + kRowGroup <= region.height) {
            const float* group[kRowGroup];
            float* outs[kRowGroup];
            for (int k = 0; k < kRowGroup; ++k) {
                group[k] = rowOf(source, region.y + row + k);
                outs[k] = region.data + static_cast<std::size_t>(row + k) * region.rowStride;
            }
            const float alpha = group[0][3];
            if (symmetricConvolveColourRowGroup(group, width, weights.data(), radius, bitsOf(alpha), blurredAlphaOf(alpha),
                                                static_cast<std::size_t>(region.x), count, outs,
                                                alignedLine(lines.group),
                                                colourRows ? RowGroupOutput::colour : RowGroupOutput::rgba)) {
                if (colourRows)
                    for (float* out : outs) markColourRow(out, width, blurredAlpha);
                row += kRowGroup;
                continue;
            }
            singlesEnd = row + kRowGroup;
        }
        const float* in = rowOf(source, region.y + row);
        float* out = region.data + static_cast<std::size_t>(row) * region.rowStride;
        ++row;
        if (edges == EdgeMode::clamp && padColourRow(in, width, colourPad, bitsOf(in[3]), colourPadded)) {
            blurredAlphaOf(in[3]);
            if (colourRows) {
                // The colour floats are symmetricConvolveColourLine's: the same sums, float by float.
                symmetricConvolveLine(colourTaps, weights.data(), radius, out, count * 3);
                markColourRow(out, width, blurredAlpha);
            } else {
                symmetricConvolveColourLine(colourTaps, weights.data(), radius, blurredAlpha, lines.colour.data(), out,
                                            count);
            }
            continue;
        }
        const float* last = in + (width - 1) * 4;
        for (std::size_t p = 0; p < pad; p += 4) {
            for (int c = 0; c < 4; ++c) {
                padded[p + c] = edges == EdgeMode::clamp ? in[c] : 0.0f;
                padded[pad + width * 4 + p + c] = edges == EdgeMode::clamp ? last[c] : 0.0f;
            }
        }
        std::memcpy(padded + pad, in, width * 4 * sizeof(float));
        symmetricConvolveLine(taps, weights.data(), radius, out, count * 4);
    }
}

// Down the columns, each output row sums 2r + 1 rows of the source: rows a
// 4K half-size glow's row apart (30 KiB, 480 cache lines) fall into the same
// two sets of a core's L1 cache, so a 71-tap kernel's loads missed it nearly
// every time, and the columns pass took three times the rows pass's time on
// the same sums. Each strip of kColumnStrip pixels is first copied, rows
// kStripRowFloats apart (an odd number of cache lines, so the rows spread over
// every set), and its sums read the copy: a strip's rows (71 of 320 bytes for
// the glow) stay in L1 from one output row to the next. The copy reads each
// source row once more for every strip that needs it, about twice the source
// for a band of 72 rows. Each float's sum is the same whatever strip it falls in.
// With clamped edges, a strip whose pixels share one alpha is copied and
// summed as colour only (see bitsOf), its rows three cache lines apart.
constexpr int kColumnStrip = 16;
constexpr std::size_t kStripRowFloats = kColumnStrip * 4 + 16;
constexpr std::size_t kColourStripRowFloats = kColumnStrip * 3;
// The strip starts on a cache line (alignedLine), and its rows are whole
// lines apart, so no load of a row's eight floats straddles two lines (a
// 16-byte aligned start split half of them, and a split load takes two of the
// core's load slots).
static_assert(kStripRowFloats % kLineAlignFloats == 0 && kColourStripRowFloats % kLineAlignFloats == 0);

#if defined(__x86_64__)
__attribute__((target("avx2"))) std::size_t copyColourAvx2(const float* from, float* to, std::size_t floats,
                                                           std::uint32_t& lit) {
    __m256i any = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + 8 <= floats; i += 8) {
        const __m256 v = _mm256_loadu_ps(from + i);
        any = _mm256_or_si256(any, _mm256_castps_si256(v));
        _mm256_storeu_ps(to + i, v);
    }
    lit |= static_cast<std::uint32_t>(!_mm256_testz_si256(any, any));
    return i;
}
#endif

// `floats` floats of a colour row copied; whether any bit of them is not a +0's.
bool copyColour(const float* from, float* to, std::size_t floats) {
    std::uint32_t lit = 0;
    std::size_t i = 0;
#if defined(__x86_64__)
    if (hasAvx2()) i = copyColourAvx2(from, to, floats, lit);
#endif
    for (; i < floats; ++i) {
        to[i] = from[i];
        lit |= bitsOf(from[i]);
    }
    return lit != 0;
}

#if defined(__x86_64__)
// copyColourStrip's loop for a whole strip of a band whose rows are all colour
// rows (a glow's): each row's colour is six aligned vectors of the strip.
__attribute__((target("avx2"))) bool copyColourRowsAvx2(ConstFloatImageView source, int top, std::size_t rows,
                                                        std::size_t first, std::uint32_t alpha, bool ahead, float* to,
                                                        std::uint32_t* litBefore) {
    static_assert(kColourStripRowFloats == 48);
    const std::size_t sourceWidth = static_cast<std::size_t>(source.width);
    for (std::size_t k = 0; k < rows; ++k) {
        const float* row = rowOf(source, std::clamp(top + static_cast<int>(k), 0, source.height - 1));
        if (ahead)
            for (std::size_t line = 0; line < kColourStripRowFloats; line += 16)
                __builtin_prefetch(row + 3 * (first + kColumnStrip) + line, 0, 2);
        if (bitsOf(row[4 * sourceWidth - 2]) != alpha) return false;
        const float* from = row + 3 * first;
        float* into = to + k * kColourStripRowFloats;
        __m256i any = _mm256_setzero_si256();
        for (std::size_t i = 0; i < kColourStripRowFloats; i += 8) {
            const __m256 v = _mm256_loadu_ps(from + i);
            any = _mm256_or_si256(any, _mm256_castps_si256(v));
            _mm256_store_ps(into + i, v);
        }
        litBefore[k + 1] = litBefore[k] + static_cast<std::uint32_t>(!_mm256_testz_si256(any, any));
    }
    return true;
}
#endif

// A strip's rows as colour, when every pixel holds the alpha of the first;
// litBefore[k] counts the rows above row k whose colour is not all +0. The
// strip's pixels start at pixel `first` of each row; `colour[k]` (when
// given): row k is a colour row, whose colour is copied as it is; `allColour`:
// every row is.
bool copyColourStrip(ConstFloatImageView source, int top, std::size_t rows, std::size_t first, int width, float* to,
                     std::uint32_t* litBefore, const unsigned char* colourRows, bool allColour) {
    const std::size_t sourceWidth = static_cast<std::size_t>(source.width);
    const std::uint32_t alpha = bitsOf(alphaAt(rowOf(source, std::clamp(top, 0, source.height - 1)), sourceWidth,
                                               first, colourRows && colourRows[0]));
    // The next strip's pixels of each row, asked of the memory as this strip's
    // are read: the rows lie a whole first-pass row apart (a half-size 4K
    // glow's 30 KiB), which no hardware prefetcher follows, so each strip's copy
    // otherwise waited on every row's lines in turn.
    const std::size_t next = first + kColumnStrip;
    const bool ahead = next + kColumnStrip <= sourceWidth;
    litBefore[0] = 0;
#if defined(__x86_64__)
    if (allColour && width == kColumnStrip && hasAvx2())
        return copyColourRowsAvx2(source, top, rows, first, alpha, ahead, to, litBefore);
#else
    (void)allColour;
#endif
    for (std::size_t k = 0; k < rows; ++k) {
        const float* row = rowOf(source, std::clamp(top + static_cast<int>(k), 0, source.height - 1));
        const bool colour = colourRows && colourRows[k];
        const std::size_t pixelFloats = colour ? 3 : 4;
        if (ahead)
            for (std::size_t line = 0; line < kColumnStrip * pixelFloats; line += 16)
                __builtin_prefetch(row + next * pixelFloats + line, 0, 2);
        bool lit = false;
        if (colour) {
            if (bitsOf(row[4 * sourceWidth - 2]) != alpha) return false;
            lit = copyColour(row + 3 * first, to + k * kColourStripRowFloats, 3 * static_cast<std::size_t>(width));
        } else if (!packColour(row + 4 * first, to + k * kColourStripRowFloats, static_cast<std::size_t>(width), alpha,
                               &lit)) {
            return false;
        }
        litBefore[k + 1] = litBefore[k] + static_cast<std::uint32_t>(lit);
    }
    return true;
}

// `width` pixels of +0 colour and alpha `alpha`.
void darkPixels(float* rgba, int width, float alpha) {
    for (int p = 0; p < width; ++p) {
        float* pixel = rgba + 4 * static_cast<std::size_t>(p);
        pixel[0] = pixel[1] = pixel[2] = 0.0f;
        pixel[3] = alpha;
    }
}

// `width` pixels from pixel `first` of a row, a colour row or not, as RGBA.
void rgbaPixels(const float* row, std::size_t rowWidth, std::size_t first, std::size_t width, bool colour, float* to) {
    if (!colour) {
        std::memcpy(to, row + 4 * first, width * 4 * sizeof(float));
        return;
    }
    const float alpha = row[4 * rowWidth - 2];
    for (std::size_t p = 0; p < width; ++p) {
        for (std::size_t c = 0; c < 3; ++c) to[4 * p + c] = row[3 * (first + p) + c];
        to[4 * p + 3] = alpha;
    }
}

void copyStrip(ConstFloatImageView source, int top, std::size_t rows, std::size_t first, std::size_t width,
               EdgeMode edges, const unsigned char* colourRows, float* to) {
    for (std::size_t k = 0; k < rows; ++k) {
        const int from = top + static_cast<int>(k);
        float* row = to + k * kStripRowFloats;
        if (edges == EdgeMode::transparent && (from < 0 || from >= source.height))
            std::memset(row, 0, width * 4 * sizeof(float));
        else
            rgbaPixels(rowOf(source, std::clamp(from, 0, source.height - 1)), static_cast<std::size_t>(source.width),
                       first, width, colourRows && colourRows[k], row);
    }
}

// `colourRows`: the source is the rows pass's own intermediate (see kColourRowMark).
void blurColumns(ConstFloatImageView source, OutputRegion region, const std::vector<float>& weights, EdgeMode edges,
                 bool colourRows) {
    const int radius = static_cast<int>(weights.size()) - 1;
    const int top = region.y - radius;
    const std::size_t rows = static_cast<std::size_t>(region.height) + 2 * static_cast<std::size_t>(radius);
    Lines& lines = threadLines();
    // Room for either copy; the colour copy writes up to two floats past its last row.
    const std::size_t room = rows * kStripRowFloats + 2 + kLineAlignFloats;
    if (lines.padded.size() < room) lines.padded.resize(room);
    float* strip = alignedLine(lines.padded);
    if (lines.colour.size() < kColourStripRowFloats + 2) lines.colour.resize(kColourStripRowFloats + 2);
    if (lines.litBefore.size() < rows + 1) lines.litBefore.resize(rows + 1);
    // Which rows are colour rows, found once for every strip of the band.
    const unsigned char* colour = nullptr;
    bool allColour = false;
    if (colourRows) {
        if (lines.colourRows.size() < rows) lines.colourRows.resize(rows);
        allColour = true;
        for (std::size_t k = 0; k < rows; ++k) {
            lines.colourRows[k] = isColourRow(rowOf(source, std::clamp(top + static_cast<int>(k), 0, source.height - 1)),
                                              static_cast<std::size_t>(source.width));
            allColour = allColour && lines.colourRows[k];
        }
        colour = lines.colourRows.data();
    }
    // Output row `row` is centred on the strip's row radius + row.
    const auto centred = [&](int row, std::size_t rowFloats) {
        return TapLines{strip + (static_cast<std::size_t>(radius + row)) * rowFloats,
                        static_cast<std::ptrdiff_t>(rowFloats)};
    };
    float shared = 0.0f, blurredAlpha = 0.0f; // the alpha last shared by a strip, and its blur
    bool known = false;
    for (int x = 0; x < region.width; x += kColumnStrip) {
        const int width = std::min(kColumnStrip, region.width - x);
        const std::size_t first = static_cast<std::size_t>(region.x + x);
        float* out = region.data + static_cast<std::size_t>(x) * 4;
        if (edges == EdgeMode::clamp &&
            copyColourStrip(source, top, rows, first, width, strip, lines.litBefore.data(), colour, allColour)) {
            const float alpha = alphaAt(rowOf(source, std::clamp(top, 0, source.height - 1)),
                                        static_cast<std::size_t>(source.width), first, colour && colour[0]);
            if (!known || bitsOf(shared) != bitsOf(alpha)) {
                shared = alpha;
                blurredAlpha = blurredConstant(shared, weights);
                known = true;
            }
            // An output row whose taps are all +0 sums to +0 (see
            // symmetricConvolveColourRowGroup), and is written so without its sums.
            const auto dark = [&](int row, int outputs) {
                return lines.litBefore[static_cast<std::size_t>(row + outputs + 2 * radius)] ==
                       lines.litBefore[static_cast<std::size_t>(row)];
            };
            // Rows in pairs: the taps the two share are read once (symmetricConvolveColourLinePair).
            int row = 0;
            for (; row + 2 <= region.height; row += 2) {
                float* firstRow = out + static_cast<std::size_t>(row) * region.rowStride;
                if (dark(row, 2)) {
                    darkPixels(firstRow, width, blurredAlpha);
                    darkPixels(firstRow + region.rowStride, width, blurredAlpha);
                    continue;
                }
                symmetricConvolveColourLinePair(centred(row, kColourStripRowFloats), weights.data(), radius,
                                                blurredAlpha, lines.colour.data(), firstRow,
                                                firstRow + region.rowStride, static_cast<std::size_t>(width));
            }
            if (row < region.height) {
                float* last = out + static_cast<std::size_t>(row) * region.rowStride;
                if (dark(row, 1))
                    darkPixels(last, width, blurredAlpha);
                else
                    symmetricConvolveColourLine(centred(row, kColourStripRowFloats), weights.data(), radius,
                                                blurredAlpha, lines.colour.data(), last, static_cast<std::size_t>(width));
            }
            continue;
        }
        const std::size_t floats = static_cast<std::size_t>(width) * 4;
        copyStrip(source, top, rows, first, static_cast<std::size_t>(width), edges, colour, strip);
        for (int row = 0; row < region.height; ++row)
            symmetricConvolveLine(centred(row, kStripRowFloats), weights.data(), radius,
                                  out + static_cast<std::size_t>(row) * region.rowStride, floats);
    }
}

// The region as RGBA, from rows that may be colour rows (`colourRows`).
void copyRegionOfRows(ConstFloatImageView source, OutputRegion region, bool colourRows) {
    const std::size_t width = static_cast<std::size_t>(source.width);
    for (int row = 0; row < region.height; ++row) {
        const float* from = rowOf(source, region.y + row);
        rgbaPixels(from, width, static_cast<std::size_t>(region.x), static_cast<std::size_t>(region.width),
                   colourRows && isColourRow(from, width), region.data + static_cast<std::size_t>(row) * region.rowStride);
    }
}

// `colourRows`: the rows pass writes, or the columns pass reads, the rows
// pass's own intermediate (see kColourRowMark). Its rows hold colour rows only
// where the rows pass summed rows wide enough for one with clamped edges; a
// copied row is the source's own.
void blurOneDirection(ConstFloatImageView source, OutputRegion region, float sigma, EdgeMode edges,
                      Direction direction, bool colourRows = false) {
    if (region.width <= 0 || region.height <= 0) return;
    const std::vector<float>& weights = weightsFor(sigma);
    colourRows = colourRows && edges == EdgeMode::clamp && weights.size() > 1 &&
                 static_cast<std::size_t>(source.width) >= kColourRowMinWidth;
    // OpenCV's GaussianBlur leaves out a direction along which a replicated
    // image is a single pixel (the weights' float sum is not exactly 1), and so do we.
    const int extent = direction == Direction::rows ? source.width : source.height;
    const bool single = edges == EdgeMode::clamp && extent == 1;
    if (weights.size() <= 1 || single) {
        if (direction == Direction::columns) copyRegionOfRows(source, region, colourRows);
        else copyRegion(source, region);
        return;
    }
    if (direction == Direction::rows) blurRows(source, region, weights, edges, colourRows);
    else blurColumns(source, region, weights, edges, colourRows);
}

} // namespace

bool gaussianBlurRowGroup(ConstHalfImageView source, OutputRegion region, float sigma) {
#if defined(__x86_64__)
    static const bool f16c = __builtin_cpu_supports("f16c");
    if (!f16c || region.height != kRowGroup || region.width <= 0 || source.width <= 1) return false;
    const std::vector<float>& weights = weightsFor(sigma);
    if (weights.size() <= 1) return false;
    const int radius = static_cast<int>(weights.size()) - 1;
    const std::size_t width = static_cast<std::size_t>(source.width);
    const bool colourRows = region.x == 0 && region.width == source.width && width >= kColourRowMinWidth;
    Lines& lines = threadLines();
    const std::size_t groupFloats = rowGroupLineFloats(width, radius) + kLineAlignFloats;
    if (lines.group.size() < groupFloats) lines.group.resize(groupFloats);
    const std::uint16_t* group[kRowGroup];
    float* outs[kRowGroup];
    for (int k = 0; k < kRowGroup; ++k) {
        group[k] = source.data + static_cast<std::size_t>(region.y + k) * source.rowStride;
        outs[k] = region.data + static_cast<std::size_t>(k) * region.rowStride;
    }
    const float alpha = halfAsFloat(group[0][3]), blurredAlpha = blurredConstant(alpha, weights);
    if (!symmetricConvolveColourRowGroup(group, width, weights.data(), radius, bitsOf(alpha), blurredAlpha,
                                         static_cast<std::size_t>(region.x), static_cast<std::size_t>(region.width),
                                         outs, alignedLine(lines.group),
                                         colourRows ? RowGroupOutput::colour : RowGroupOutput::rgba))
        return false;
    if (colourRows)
        for (float* out : outs) markColourRow(out, width, blurredAlpha);
    return true;
#else
    (void)source, (void)region, (void)sigma;
    return false;
#endif
}

void gaussianBlurRows(ConstFloatImageView source, OutputRegion region, float sigma, EdgeMode edges) {
    blurOneDirection(source, region, sigma, edges, Direction::rows);
}

int gaussianColumnsReach(float sigma) {
    return sigma > 0.01f ? static_cast<int>(gaussianWeights(sigma).size()) - 1 : 0;
}

void gaussianBlurColumns(ConstFloatImageView source, OutputRegion region, float sigma, EdgeMode edges) {
    blurOneDirection(source, region, sigma, edges, Direction::columns);
}

void gaussianBlurRowsForColumns(ConstFloatImageView source, OutputRegion region, float sigma, EdgeMode edges) {
    blurOneDirection(source, region, sigma, edges, Direction::rows, true);
}

void gaussianBlurColumnsOfRows(ConstFloatImageView rows, OutputRegion region, float sigma, EdgeMode edges) {
    blurOneDirection(rows, region, sigma, edges, Direction::columns, true);
}

// The rows of the whole source, then the region's columns over them: the same
// floats as the two passes run band by band.
void gaussianBlur(ConstFloatImageView source, OutputRegion region, float sigma, EdgeMode edges) {
    if (region.width <= 0 || region.height <= 0) return;
    if (!(sigma > 0.01f)) {
        copyRegion(source, region);
        return;
    }
    const std::size_t rowFloats = static_cast<std::size_t>(source.width) * 4;
    std::vector<float> rows(rowFloats * static_cast<std::size_t>(source.height));
    gaussianBlurRowsForColumns(source, {rows.data(), rowFloats, 0, 0, source.width, source.height}, sigma, edges);
    gaussianBlurColumnsOfRows({rows.data(), source.width, source.height, rowFloats}, region, sigma, edges);
}

} // namespace tw::cvops
