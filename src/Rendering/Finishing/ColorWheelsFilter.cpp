/*
 * Turns the settings of four colour wheels into a kernel node on the input image. Control hues
 * become OKLab angles, packed with strengths and luminances into three float4 parameters; the
 * pushes derived from them travel along as the node's payload, which lets the kernel skip that
 * work for each span and use its AVX2 forms.
 */
#include "Rendering/Finishing/ColorWheelsFilter.h"

#include "Platform/Image/ColorSpaceMath.h"
#include "Platform/Image/NodeBuilder.h"
#include "Rendering/Finishing/ColorWheelsPushes.h"
#include "Rendering/Finishing/FinishingKernels.h"
#include "Rendering/Finishing/Oklab.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace tw {

namespace {

float finiteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }

// The six sectors of the HSV hue circle at chroma 0.363, before the 0.297 offset.
oklab::Vec3 sectorColour(int sector, float x) {
    const float c = 0.363f;
    switch (sector) {
    case 0: return {c, x, 0};
    case 1: return {x, c, 0};
    case 2: return {0, c, x};
    case 3: return {0, x, c};
    case 4: return {x, 0, c};
    default: return {c, 0, x};
    }
}

} // namespace

float ColorWheelsFilter::oklabHueAngle(float degrees) {
    if (!std::isfinite(degrees)) degrees = 0.0f;
    // The second fmod brings negative degrees into range: -30 becomes 330, so x is 5.5 and the
    // sector 5.
    const float x = std::fmod(std::fmod(degrees, 360.0f) + 360.0f, 360.0f) / 60.0f;
    const int sector = std::clamp(static_cast<int>(x), 0, 5);
    // The middle channel rises and falls linearly across each pair of sectors: x = 1.5 gives 0.363
    // * 0.5 = 0.1815.
    const float X = 0.363f * (1.0f - std::fabs((x - 2.0f * std::trunc(x / 2.0f)) - 1.0f));
    oklab::Vec3 rgb = sectorColour(sector, X);
    for (float& c : rgb) c = color::srgbDecode(c + 0.297f);
    const oklab::Vec3 lab = oklab::fromLinearSRGB(rgb[0], rgb[1], rgb[2]);
    return std::atan2(lab[2], lab[1]);
}

KernelParams ColorWheelsFilter::parameters() const {
    // This order must match the kernel's weights array, which pairs wheels with tonal ranges by
    // index.
    const std::array<const Band*, 4> bands{&shadows, &midtones, &highlights, &global};
    Float4 hues{}, strength{}, lums{};
    for (std::size_t i = 0; i < 4; ++i) {
        hues[i] = oklabHueAngle(bands[i]->hueDegrees);
        strength[i] = finiteOrZero(bands[i]->strength);
        lums[i] = finiteOrZero(bands[i]->luminance);
    }
    return {{"hues", hues}, {"strength", strength}, {"lums", lums}};
}

std::optional<Image> ColorWheelsFilter::outputImage() const {
    if (!inputImage || inputImage->isNull()) return std::nullopt;
    finishing::registerColorWheelsKernel();
    KernelParams params = parameters();
    // Must come before params is moved into the node below.
    auto pushes = std::make_shared<const finishing::WheelPushes>(finishing::WheelPushes::fromParams(params));
    Image output = makeImage({.kind = NodeKind::kernel, .name = finishing::kColorWheelsKernel, .params = std::move(params),
                              .inputs = {*inputImage}, .size = inputImage->size(), .format = outputPixelFormat,
                              .payload = std::move(pushes)});
    if (output.isNull()) return std::nullopt;
    return output;
}

} // namespace tw
