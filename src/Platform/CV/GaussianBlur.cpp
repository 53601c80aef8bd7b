#include "Platform/CV/GaussianBlur.h"

#include "Platform/CV/SymmetricConvolution.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstring>
#include <vector>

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
    std::vector<const float*> taps;
};

Lines& threadLines() {
    thread_local Lines lines;
    return lines;
}

// Each row is copied between `radius` edge pixels on either side (the edge
// pixel itself, or transparent black), so every output pixel reads its taps
// as one shifted view of the padded row: the edges need no code of their own.
void blurRows(ConstFloatImageView source, OutputRegion region, const std::vector<float>& weights, EdgeMode edges) {
    const int radius = static_cast<int>(weights.size()) - 1;
    const std::size_t width = static_cast<std::size_t>(source.width);
    const std::size_t pad = static_cast<std::size_t>(radius) * 4;
    Lines& lines = threadLines();
    if (lines.padded.size() < width * 4 + 2 * pad) lines.padded.resize(width * 4 + 2 * pad);
    lines.taps.resize(2 * static_cast<std::size_t>(radius) + 1);
    float* padded = lines.padded.data();
    const float* centre = padded + pad + static_cast<std::size_t>(region.x) * 4;
    for (int j = -radius; j <= radius; ++j) lines.taps[static_cast<std::size_t>(radius + j)] = centre + j * 4;
    for (int row = 0; row < region.height; ++row) {
        const float* in = rowOf(source, region.y + row);
        const float* last = in + (width - 1) * 4;
        for (std::size_t p = 0; p < pad; p += 4) {
            for (int c = 0; c < 4; ++c) {
                padded[p + c] = edges == EdgeMode::clamp ? in[c] : 0.0f;
                padded[pad + width * 4 + p + c] = edges == EdgeMode::clamp ? last[c] : 0.0f;
            }
        }
        std::memcpy(padded + pad, in, width * 4 * sizeof(float));
        symmetricConvolveLine(lines.taps.data(), weights.data(), radius,
                              region.data + static_cast<std::size_t>(row) * region.rowStride,
                              static_cast<std::size_t>(region.width) * 4);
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
constexpr int kColumnStrip = 16;
constexpr std::size_t kStripRowFloats = kColumnStrip * 4 + 16;

void blurColumns(ConstFloatImageView source, OutputRegion region, const std::vector<float>& weights, EdgeMode edges) {
    const int radius = static_cast<int>(weights.size()) - 1;
    const std::size_t rows = static_cast<std::size_t>(region.height) + 2 * static_cast<std::size_t>(radius);
    Lines& lines = threadLines();
    if (lines.padded.size() < rows * kStripRowFloats) lines.padded.resize(rows * kStripRowFloats);
    lines.taps.resize(rows);
    for (std::size_t k = 0; k < rows; ++k) lines.taps[k] = lines.padded.data() + k * kStripRowFloats;
    for (int x = 0; x < region.width; x += kColumnStrip) {
        const int width = std::min(kColumnStrip, region.width - x);
        const std::size_t floats = static_cast<std::size_t>(width) * 4;
        const std::size_t offset = static_cast<std::size_t>(region.x + x) * 4;
        for (std::size_t k = 0; k < rows; ++k) {
            const int from = region.y - radius + static_cast<int>(k);
            float* to = lines.padded.data() + k * kStripRowFloats;
            if (edges == EdgeMode::transparent && (from < 0 || from >= source.height))
                std::memset(to, 0, floats * sizeof(float));
            else
                std::memcpy(to, rowOf(source, std::clamp(from, 0, source.height - 1)) + offset, floats * sizeof(float));
        }
        for (int row = 0; row < region.height; ++row)
            symmetricConvolveLine(lines.taps.data() + row, weights.data(), radius,
                                  region.data + static_cast<std::size_t>(row) * region.rowStride + static_cast<std::size_t>(x) * 4,
                                  floats);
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
