#include "Platform/Image/BuiltinAdjustments.h"

#include "Platform/Image/BuiltinAdjustmentKernels.h"
#include "Platform/Image/ChromaticAdaptation.h"
#include "Platform/Image/NodeBuilder.h"
#include "Platform/Image/ToneMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tw::filters {

namespace {

// One node over one input, or nothing when the input is missing or a parameter is not finite.
Image unaryNode(const char* name, const Image& input, KernelParams params,
                std::shared_ptr<const void> payload = nullptr) {
    registerAdjustmentBuiltins();
    if (!input || !tone::allFinite(params)) return {};
    return makeImage({.name = name, .params = std::move(params), .inputs = {input}, .size = input.size(),
                      .payload = std::move(payload)});
}

std::shared_ptr<const Matrix3Payload> matrixPayload(const color::Matrix3x3& rowMajor) {
    auto payload = std::make_shared<Matrix3Payload>();
    for (std::size_t column = 0; column < 3; ++column)
        for (std::size_t row = 0; row < 3; ++row)
            payload->columns[column][row] = static_cast<float>(rowMajor[3 * row + column]);
    return payload;
}

// Rotation by `angle` about the grey axis n = (1, 1, 1) / sqrt 3 (Rodrigues):
// R = cos a I + sin a [n]x + (1 - cos a) n n^T. Greys stay; a positive angle
// turns red toward green, green toward blue and blue toward red.
color::Matrix3x3 hueRotation(double angle) {
    const double c = std::cos(angle);
    const double k = (1.0 - c) / 3.0;
    const double s = std::sin(angle) / std::numbers::sqrt3;
    return {c + k, k - s, k + s, k + s, c + k, k - s, k - s, k + s, c + k};
}

// Sharpening is a fine-detail filter: beyond this sigma (in pixels) the
// per-band scratch would grow with the radius for no visible purpose, so larger
// radii act as this one. Below the smallest the blur is the identity already.
constexpr float kSmallestSharpenSigma = 0.01f;
constexpr float kLargestSharpenSigma = 20.0f;

std::shared_ptr<const SharpenPayload> sharpenPayload(float sharpness, float radius) {
    auto payload = std::make_shared<SharpenPayload>();
    const float sigma = std::clamp(radius, kSmallestSharpenSigma, kLargestSharpenSigma);
    payload->reach = std::max(1, static_cast<int>(std::ceil(3.0f * sigma)));
    float total = 0.0f;
    for (int i = -payload->reach; i <= payload->reach; ++i) {
        const float tap = std::exp(-0.5f * static_cast<float>(i * i) / (sigma * sigma));
        payload->taps.push_back(tap);
        total += tap;
    }
    for (float& tap : payload->taps) tap /= total;
    payload->detailWeight = sharpness >= 0.0f ? sharpness : std::exp2(sharpness) - 1.0f;
    return payload;
}

} // namespace

Image saturation(const Image& input, float saturation) {
    return unaryNode(builtin::saturation, input, {{"saturation", saturation}});
}

Image contrast(const Image& input, float contrast) {
    return unaryNode(builtin::contrast, input, {{"contrast", contrast}});
}

Image vibrance(const Image& input, float amount) { return unaryNode(builtin::vibrance, input, {{"amount", amount}}); }

Image blend(const Image& foreground, const Image& background, BlendMode mode, float intensity) {
    registerAdjustmentBuiltins();
    if (!foreground || !background || !std::isfinite(intensity)) return {};
    switch (mode) {
    case BlendMode::screen:
        return makeImage({.name = builtin::screenBlend, .params = {{"intensity", intensity}},
                          .inputs = {foreground, background}, .size = background.size()});
    }
    return {};
}

Image highlightShadowAdjust(const Image& input, float shadowAmount, float highlightAmount) {
    return unaryNode(builtin::highlightShadowAdjust, input,
                     {{"inputShadowAmount", shadowAmount}, {"inputHighlightAmount", highlightAmount}});
}

Image hueAdjust(const Image& input, float angle) {
    if (!std::isfinite(angle)) return {};
    return unaryNode(builtin::hueAdjust, input, {{"inputAngle", angle}}, matrixPayload(hueRotation(angle)));
}

Image sharpenLuminance(const Image& input, float sharpness, float radius) {
    registerAdjustmentBuiltins();
    if (!input || !std::isfinite(sharpness) || !std::isfinite(radius) || !(radius > 0.0f)) return {};
    return makeImage({.name = builtin::sharpenLuminance,
                      .params = {{"inputSharpness", sharpness}, {"inputRadius", radius}},
                      .inputs = {input},
                      .size = input.size(),
                      .payload = sharpenPayload(sharpness, radius)});
}

Image temperatureAndTint(const Image& input, Float2 neutral, Float2 targetNeutral) {
    const auto matrix = color::adaptationMatrix({neutral[0], neutral[1]}, {targetNeutral[0], targetNeutral[1]});
    if (!matrix) return {};
    return unaryNode(builtin::temperatureAndTint, input,
                     {{"inputNeutral", neutral}, {"inputTargetNeutral", targetNeutral}}, matrixPayload(*matrix));
}

} // namespace tw::filters
