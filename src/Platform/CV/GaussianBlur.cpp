#include "Platform/CV/GaussianBlur.h"

#include "Platform/CV/SymmetricConvolution.h"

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
};

// Lines that start on a cache line: `floats` holds kLineAlignFloats more
// than they need.
constexpr std::size_t kLineAlignFloats = 64 / sizeof(float);

float* alignedLine(std::vector<float>& floats) {
    const auto address = reinterpret_cast<std::uintptr_t>(floats.data());
    return floats.data() + ((64 - address % 64) % 64) / sizeof(float);
}

Lines& threadLines() {
    thread_local Lines lines;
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
// only (see bitsOf), in a padded row of its own.
void blurRows(ConstFloatImageView source, OutputRegion region, const std::vector<float>& weights, EdgeMode edges) {
    const int radius = static_cast<int>(weights.size()) - 1;
    const std::size_t width = static_cast<std::size_t>(source.width);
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
                                                alignedLine(lines.group))) {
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
            symmetricConvolveColourLine(colourTaps, weights.data(), radius, blurredAlpha,
                                        lines.colour.data(), out, count);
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

// A strip's rows as colour, when every pixel holds the alpha of the first;
// litBefore[k] counts the rows above row k whose colour is not all +0.
bool copyColourStrip(ConstFloatImageView source, int top, std::size_t rows, std::size_t offset, int width, float* to,
                     std::uint32_t* litBefore) {
    const std::uint32_t alpha = bitsOf(rowOf(source, std::clamp(top, 0, source.height - 1))[offset + 3]);
    // The next strip's pixels of each row, asked of the memory as this strip's
    // are read: the rows lie a whole first-pass row apart (a half-size 4K
    // glow's 30 KiB), which no hardware prefetcher follows, so each strip's copy
    // otherwise waited on every row's lines in turn.
    const std::size_t next = offset + kColumnStrip * 4, rowEnd = static_cast<std::size_t>(source.width) * 4;
    const bool ahead = next + kColumnStrip * 4 <= rowEnd;
    litBefore[0] = 0;
    for (std::size_t k = 0; k < rows; ++k) {
        const float* row = rowOf(source, std::clamp(top + static_cast<int>(k), 0, source.height - 1));
        if (ahead)
            for (std::size_t line = 0; line < kColumnStrip * 4; line += 16) __builtin_prefetch(row + next + line, 0, 2);
        bool lit = false;
        if (!packColour(row + offset, to + k * kColourStripRowFloats, static_cast<std::size_t>(width), alpha, &lit))
            return false;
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

void copyStrip(ConstFloatImageView source, int top, std::size_t rows, std::size_t offset, std::size_t floats,
               EdgeMode edges, float* to) {
    for (std::size_t k = 0; k < rows; ++k) {
        const int from = top + static_cast<int>(k);
        float* row = to + k * kStripRowFloats;
        if (edges == EdgeMode::transparent && (from < 0 || from >= source.height))
            std::memset(row, 0, floats * sizeof(float));
        else
            std::memcpy(row, rowOf(source, std::clamp(from, 0, source.height - 1)) + offset, floats * sizeof(float));
    }
}

void blurColumns(ConstFloatImageView source, OutputRegion region, const std::vector<float>& weights, EdgeMode edges) {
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
    // Output row `row` is centred on the strip's row radius + row.
    const auto centred = [&](int row, std::size_t rowFloats) {
        return TapLines{strip + (static_cast<std::size_t>(radius + row)) * rowFloats,
                        static_cast<std::ptrdiff_t>(rowFloats)};
    };
    float shared = 0.0f, blurredAlpha = 0.0f; // the alpha last shared by a strip, and its blur
    bool known = false;
    for (int x = 0; x < region.width; x += kColumnStrip) {
        const int width = std::min(kColumnStrip, region.width - x);
        const std::size_t offset = static_cast<std::size_t>(region.x + x) * 4;
        float* out = region.data + static_cast<std::size_t>(x) * 4;
        if (edges == EdgeMode::clamp && copyColourStrip(source, top, rows, offset, width, strip, lines.litBefore.data())) {
            const float alpha = rowOf(source, std::clamp(top, 0, source.height - 1))[offset + 3];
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
                float* first = out + static_cast<std::size_t>(row) * region.rowStride;
                if (dark(row, 2)) {
                    darkPixels(first, width, blurredAlpha);
                    darkPixels(first + region.rowStride, width, blurredAlpha);
                    continue;
                }
                symmetricConvolveColourLinePair(centred(row, kColourStripRowFloats), weights.data(), radius,
                                                blurredAlpha, lines.colour.data(), first, first + region.rowStride,
                                                static_cast<std::size_t>(width));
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
        copyStrip(source, top, rows, offset, floats, edges, strip);
        for (int row = 0; row < region.height; ++row)
            symmetricConvolveLine(centred(row, kStripRowFloats), weights.data(), radius,
                                  out + static_cast<std::size_t>(row) * region.rowStride, floats);
    }
}

void blurOneDirection(ConstFloatImageView source, OutputRegion region, float sigma, EdgeMode edges,
                      Direction direction) {
    if (region.width <= 0 || region.height <= 0) return;
    const std::vector<float> weights = sigma > 0.01f ? gaussianWeights(sigma) : std::vector<float>();
    // OpenCV's GaussianBlur leaves out a direction along which a replicated
    // image is a single pixel (the weights' float sum is not exactly 1), and so do we.
    const int extent = direction == Direction::rows ? source.width : source.height;
    const bool single = edges == EdgeMode::clamp && extent == 1;
    if (weights.size() <= 1 || single) {
        copyRegion(source, region);
        return;
    }
    if (direction == Direction::rows) blurRows(source, region, weights, edges);
    else blurColumns(source, region, weights, edges);
}

} // namespace

void gaussianBlurRows(ConstFloatImageView source, OutputRegion region, float sigma, EdgeMode edges) {
    blurOneDirection(source, region, sigma, edges, Direction::rows);
}

int gaussianColumnsReach(float sigma) {
    return sigma > 0.01f ? static_cast<int>(gaussianWeights(sigma).size()) - 1 : 0;
}

void gaussianBlurColumns(ConstFloatImageView source, OutputRegion region, float sigma, EdgeMode edges) {
    blurOneDirection(source, region, sigma, edges, Direction::columns);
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
    gaussianBlurRows(source, {rows.data(), rowFloats, 0, 0, source.width, source.height}, sigma, edges);
    gaussianBlurColumns({rows.data(), source.width, source.height, rowFloats}, region, sigma, edges);
}

} // namespace tw::cvops
