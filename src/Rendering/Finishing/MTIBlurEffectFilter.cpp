/*
 * Blurs an image by chaining four passes of one kernel, each reading the result of the pass
 * before. The parameter checks come first and hand back the input when there is nothing to do. The
 * blur extent, direction and aspect are then worked out once, and only the step, the tap weights,
 * the last-pass flag and the pixel format vary between passes.
 */
#include "Rendering/Finishing/MTIBlurEffectFilter.h"

#include "Platform/Image/Filters.h"
#include "Rendering/Finishing/FinishingKernels.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

constexpr float kPi = 3.1415925f; // as the original's float constant
constexpr float kMinimumBlur = 0.000001f;

bool finite(Float2 v) { return std::isfinite(v[0]) && std::isfinite(v[1]); }

} // namespace

std::array<float, 8> MTIBlurEffectFilter::tapWeights(std::int32_t mode, bool gaussian) {
    std::array<float, 8> weights;
    weights.fill(0.125f);
    if (!gaussian) return weights;
    const double sigma = mode == kMotion ? 0.75 : 0.42;
    double raw[8];
    double sum = 0;
    for (int j = 0; j < 8; ++j) {
        // Maps taps 0 to 7 onto -1 to 1, symmetric about the middle. For motion the outermost tap
        // has u = -1.33 and a raw weight of about 0.41, for the other modes about 0.06.
        const double u = (j - 3.5) / 3.5 / sigma;
        raw[j] = std::exp(-0.5 * u * u);
        sum += raw[j];
    }
    for (std::size_t j = 0; j < 8; ++j) weights[j] = static_cast<float>(raw[j] / sum);
    return weights;
}

std::optional<Image> MTIBlurEffectFilter::outputImage() const {
    if (!inputImage || inputImage->isNull()) return std::nullopt;
    const Image& input = *inputImage;
    // Written as a negation so that NaN also returns the input.
    if (!(strength > 0.0f)) return input;
    if (!std::isfinite(strength) || !std::isfinite(direction) || !std::isfinite(radius) || !finite(centre)) return input;
    if (input.width() < 1 || input.height() < 1) return input;

    // The power makes the slider gentle at its low end: strength 0.5 gives about 0.18 of the full
    // blur.
    const float s = std::pow(std::min(strength, 1.0f), 2.47f);
    const float k = mode == kSpin ? 0.7853981f : 0.206f;
    const float b = s * k;
    if (b <= kMinimumBlur) return input;

    const float theta = direction * 2.0f * kPi;
    const Float2 dir{std::cos(theta), std::sin(theta)};
    const float aspect = static_cast<float>(input.width()) / static_cast<float>(input.height());
    const float steps[4] = {b / 512.0f, b / 64.0f, b / 64.0f, b / 8.0f};

    finishing::registerBlurEffectKernel();
    Image current = input;
    for (int pass = 0; pass < 4; ++pass) {
        const bool last = pass == 3;
        const std::array<float, 8> w = tapWeights(mode, last);
        const KernelParams params{
            {"mode", mode},
            {"centre", centre},
            {"direction", dir},
            {"shape", Float4{aspect, steps[pass], radius * 0.45f, radius * 1.2f}},
            {"flags", Float4{0.0f, last ? 1.0f : 0.0f, 0.0f, 0.0f}},
            {"weightsLo", Float4{w[0], w[1], w[2], w[3]}},
            {"weightsHi", Float4{w[4], w[5], w[6], w[7]}},
        };
        // Passes before the last stay in half float, so rounding to the requested output format
        // happens once.
        current = applyKernel(finishing::kBlurEffectKernel, {current}, params, {input.width(), input.height()},
                              last ? outputPixelFormat : PixelFormat::rgba16Float);
        // A failed pass discards the earlier ones, so the caller never gets a partly blurred
        // picture.
        if (current.isNull()) return input;
    }
    return current;
}

} // namespace tw
