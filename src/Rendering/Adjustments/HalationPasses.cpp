#include "Rendering/Adjustments/HalationPasses.h"

#include "Platform/Image/Filters.h"
#include "Platform/Image/OutputFormat.h"
#include "Rendering/Adjustments/AdjustmentKernels.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

// side / divisor to the nearest integer, halves away from zero, and at least 1.
// Integer arithmetic: the sides are never negative.
int reducedSide(int side, int divisor) { return std::max((side + divisor / 2) / divisor, 1); }

ImageSize reducedSize(ImageSize size, int divisor) {
    return {reducedSide(size.width, divisor), reducedSide(size.height, divisor)};
}

// A Gaussian wider than the image it blurs is a flat field already; the cap
// keeps the blur's kernel size bounded for absurd glow settings.
float boundedSigma(float sigma, const Image& image) {
    return std::min(sigma, static_cast<float>(std::max(image.width(), image.height())));
}

Image halfFloat(const Image& image) { return withOutputFormat(image, PixelFormat::rgba16Float); }

Float4 withZeroLane(Float3 v) { return {v[0], v[1], v[2], 0.0f}; }

} // namespace

Image extractHalation(const Image& image, const HalationParameters& parameters, int width, int height) {
    registerAdjustmentKernels();
    if (!image || width <= 0 || height <= 0 || !parameters.isFinite()) return {};
    return applyKernel(kernel::halationExtract, {image},
                       {{"kneeCenter", parameters.kneeCenter},
                        {"kneeWidth", parameters.kneeWidth},
                        {"crossBlend", parameters.crossBlend},
                        {"scalarKnee", parameters.scalarKnee ? 1.0f : 0.0f},
                        {"highlightEmphasis", parameters.highlightEmphasis}},
                       {width, height}, PixelFormat::rgba16Float);
}

Image compositeHalation(const Image& image, const HalationParameters& parameters, float strength) {
    registerAdjustmentKernels();
    if (!image || image.size().isEmpty() || !std::isfinite(strength) || !parameters.isFinite()) return image;
    const ImageSize size = image.size();
    const ImageSize half = reducedSize(size, 2);
    const Image extract = extractHalation(image, parameters, half.width, half.height);
    if (!extract) return image;

    // Sigmas past a few picture sizes blur to the same flat field; bounding them
    // here keeps the products below finite for any finite parameters.
    const float height = static_cast<float>(size.height);
    const float limit = 4.0f * static_cast<float>(std::max(size.width, size.height));
    const float sigmaA = std::clamp(parameters.blurSigmas[0] * height, -limit, limit);
    const float sigmaB = std::clamp(parameters.blurSigmas[1] * height, -limit, limit);
    const Image near = halfFloat(filters::gaussianBlur(extract, boundedSigma(std::max(sigmaA / 2.0f, 1.0f), extract)));
    if (!near) return image;
    const Image quarter = halfFloat(filters::resample(near, reducedSize(size, 4)));
    const Image eighth = quarter ? halfFloat(filters::resample(quarter, reducedSize(size, 8))) : Image();
    if (!eighth) return image;
    const float farSigma = std::max(std::sqrt(std::max(sigmaB * sigmaB - sigmaA * sigmaA, 1.0f)) / 8.0f, 1.0f);
    const Image far = halfFloat(filters::gaussianBlur(eighth, boundedSigma(farSigma, eighth)));
    if (!far) return image;

    const Image composite = applyKernel(kernel::halationComposite, {image, near, far},
                                        {{"intensity", strength},
                                         {"tailMix", withZeroLane(parameters.tailMix)},
                                         {"channelReturn", withZeroLane(parameters.channelReturn)},
                                         {"gain", parameters.gain}},
                                        size);
    return composite ? composite : image;
}

} // namespace tw
