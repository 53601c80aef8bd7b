#include "Platform/CV/GaussianBlur.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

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

} // namespace

void gaussianBlur(ConstFloatImageView source, OutputRegion region, float sigma, EdgeMode edges) {
    if (region.width <= 0 || region.height <= 0) return;
    if (!(sigma > 0.01f)) {
        copyRegion(source, region);
        return;
    }
    // The region is a view into the whole source, so OpenCV reads the real
    // neighbours across the region's edges and applies the border rule only at
    // the image's own edges: bands blurred one by one match a whole-image blur.
    const cv::Mat whole(source.height, source.width, CV_32FC4, const_cast<float*>(source.data),
                        source.rowStride * sizeof(float));
    const cv::Mat inRegion = whole(cv::Rect(region.x, region.y, region.width, region.height));
    cv::Mat out(region.height, region.width, CV_32FC4, region.data, region.rowStride * sizeof(float));
    cv::GaussianBlur(inRegion, out, cv::Size(0, 0), sigma, sigma, borderFor(edges));
}

} // namespace tw::cvops
