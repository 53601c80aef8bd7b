#include "Platform/CV/GaussianBlur.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstring>

namespace tw::cvops {

namespace {

int borderFor(EdgeMode edges) { return edges == EdgeMode::clamp ? cv::BORDER_REPLICATE : cv::BORDER_CONSTANT; }

void copyRegion(ConstFloatImageView source, OutputRegion region) {
    for (int row = 0; row < region.height; ++row) {
        const float* from = source.data + static_cast<std::size_t>(region.y + row) * source.rowStride +
                            static_cast<std::size_t>(region.x) * 4;
        std::memcpy(region.data + static_cast<std::size_t>(row) * region.rowStride, from,
                    static_cast<std::size_t>(region.width) * 4 * sizeof(float));
    }
}

// The region is a view into the whole source, so OpenCV reads the real
// neighbours across the region's edges and applies the border rule only at
// the image's own edges: bands blurred one by one match a whole-image blur.
struct RegionMats {
    cv::Mat in, out;
};

RegionMats regionMats(ConstFloatImageView source, OutputRegion region) {
    const cv::Mat whole(source.height, source.width, CV_32FC4, const_cast<float*>(source.data),
                        source.rowStride * sizeof(float));
    return {whole(cv::Rect(region.x, region.y, region.width, region.height)),
            cv::Mat(region.height, region.width, CV_32FC4, region.data, region.rowStride * sizeof(float))};
}

// OpenCV's own kernel for a float image and this sigma (GaussianBlur picks the
// size as round(8 sigma + 1), made odd, and a float kernel).
cv::Mat gaussianKernel(float sigma) {
    const double s = sigma;
    const int size = cvRound(s * 8 + 1) | 1;
    return cv::getGaussianKernel(size, s, CV_32F);
}

enum class Direction { rows, columns };

// 160 pixels, 2.5 KiB a row: strips of 4 KiB (256 pixels) were slower than
// whole rows, their rows falling on the same L1 sets.
constexpr int kColumnStrip = 160;

void blurOneDirection(ConstFloatImageView source, OutputRegion region, float sigma, EdgeMode edges,
                      Direction direction) {
    if (region.width <= 0 || region.height <= 0) return;
    const cv::Mat kernel = sigma > 0.01f ? gaussianKernel(sigma) : cv::Mat();
    // GaussianBlur leaves out a direction along which a replicated image is a
    // single pixel (the weights' float sum is not exactly 1), and so do we.
    const int extent = direction == Direction::rows ? source.width : source.height;
    const bool single = edges == EdgeMode::clamp && extent == 1;
    if (kernel.empty() || kernel.rows == 1 || single) {
        copyRegion(source, region);
        return;
    }
    RegionMats mats = regionMats(source, region);
    const cv::Mat one(1, 1, CV_32F, cv::Scalar(1.0));
    if (direction == Direction::rows) {
        cv::sepFilter2D(mats.in, mats.out, CV_32F, kernel, one, cv::Point(-1, -1), 0, borderFor(edges));
        return;
    }
    // Down the columns, OpenCV sums the kernel's rows for each output row:
    // whole rows of a 4K frame's half-size glow (71 rows of 30 KiB) do not
    // stay in a core's L2 cache and stream from L3 for every row. Strips of
    // kColumnStrip pixels keep them there; the columns pass took half the
    // time at 4K, a third less at 1080p. Each column's sum is the same
    // whatever strip it falls in: strips start at multiples of the vector
    // width, so every column takes the vector or tail code it takes in the
    // whole row (a test compares with the whole-image blur).
    for (int x = 0; x < region.width; x += kColumnStrip) {
        const int width = std::min(kColumnStrip, region.width - x);
        cv::Mat strip = mats.out(cv::Rect(x, 0, width, region.height));
        cv::sepFilter2D(mats.in(cv::Rect(x, 0, width, region.height)), strip, CV_32F, one, kernel, cv::Point(-1, -1), 0,
                        borderFor(edges));
    }
}

} // namespace

void gaussianBlurRows(ConstFloatImageView source, OutputRegion region, float sigma, EdgeMode edges) {
    blurOneDirection(source, region, sigma, edges, Direction::rows);
}

void gaussianBlurColumns(ConstFloatImageView source, OutputRegion region, float sigma, EdgeMode edges) {
    blurOneDirection(source, region, sigma, edges, Direction::columns);
}

void gaussianBlur(ConstFloatImageView source, OutputRegion region, float sigma, EdgeMode edges) {
    if (region.width <= 0 || region.height <= 0) return;
    if (!(sigma > 0.01f)) {
        copyRegion(source, region);
        return;
    }
    RegionMats mats = regionMats(source, region);
    cv::GaussianBlur(mats.in, mats.out, cv::Size(0, 0), sigma, sigma, borderFor(edges));
}

} // namespace tw::cvops
