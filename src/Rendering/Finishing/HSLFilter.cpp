/*
 * Builds the image node that applies the eight hue-band adjustments. The Band setters limit what
 * is stored, so outputImage can use the values without checking them again. It returns early for a
 * missing input or neutral bands; otherwise it registers the kernel, packs the bands into
 * parameters and attaches the constants derived from them.
 */
#include "Rendering/Finishing/HSLFilter.h"

#include "Platform/Image/NodeBuilder.h"
#include "Rendering/Finishing/FinishingKernels.h"
#include "Rendering/Finishing/HSLBands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace tw {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

float clampedOrZero(float value, float limit) {
    // NaN needs its own test because std::clamp would hand it back unchanged; infinities do clamp,
    // so an infinite hue shift becomes 180.
    return std::isnan(value) ? 0.0f : std::clamp(value, -limit, limit);
}

bool isNeutral(const HSLFilter::Band& band) {
    return std::fabs(band.hueShift()) < 0.01f && std::fabs(band.saturation()) < 0.001f &&
           std::fabs(band.luminance()) < 0.001f;
}

} // namespace

HSLFilter::Band::Band(float hueShift, float saturation, float luminance) {
    setHueShift(hueShift);
    setSaturation(saturation);
    setLuminance(luminance);
}

void HSLFilter::Band::setHueShift(float value) { hueShift_ = clampedOrZero(value, 180.0f); }
void HSLFilter::Band::setSaturation(float value) { saturation_ = clampedOrZero(value, 1.0f); }
void HSLFilter::Band::setLuminance(float value) { luminance_ = clampedOrZero(value, 1.0f); }

std::optional<Image> HSLFilter::outputImage() const {
    if (!inputImage || inputImage->isNull()) return std::nullopt;
    // The order must match the kernel's hue centres, from 0 degrees for reds to 300 for magentas,
    // since position alone links a band to its hues.
    const std::array<const Band*, 8> bands{&reds, &oranges, &yellows, &greens, &aquas, &blues, &purples, &magentas};
    if (std::all_of(bands.begin(), bands.end(), [](const Band* band) { return isNeutral(*band); })) return inputImage;

    auto four = [&](std::size_t first, float (Band::*field)() const, float scale) {
        return Float4{(bands[first]->*field)() * scale, (bands[first + 1]->*field)() * scale,
                      (bands[first + 2]->*field)() * scale, (bands[first + 3]->*field)() * scale};
    };
    finishing::registerHSLKernel();
    const KernelParams params{
        {"hueAdjLo", four(0, &Band::hueShift, kDegreesToRadians)}, {"hueAdjHi", four(4, &Band::hueShift, kDegreesToRadians)},
        {"satAdjLo", four(0, &Band::saturation, 1.0f)},            {"satAdjHi", four(4, &Band::saturation, 1.0f)},
        {"lumAdjLo", four(0, &Band::luminance, 1.0f)},             {"lumAdjHi", four(4, &Band::luminance, 1.0f)},
    };
    // Deriving the constants from params keeps the payload and the named parameters in agreement.
    // The payload also spares hslSpan from deriving them on each call, and hslBlocks declines to
    // run without it.
    auto constants = std::make_shared<const finishing::HSLBands>(finishing::HSLBands::fromParams(params));
    Image output = makeImage({.kind = NodeKind::kernel, .name = finishing::kHSLKernel, .params = params,
                              .inputs = {*inputImage}, .size = inputImage->size(), .format = outputPixelFormat,
                              .payload = std::move(constants)});
    if (output.isNull()) return std::nullopt;
    return output;
}

} // namespace tw
