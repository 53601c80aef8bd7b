#pragma once

#include "Persistence/Presets/PresetsFailure.h"
#include "Persistence/Records/PresetData.h"
#include "Platform/Image/PixelBuffer.h"

#include <memory>
#include <optional>
#include <string>

namespace tw::test {

// A flat mid-grey still of the given size.
inline SharedImage greyImage(int width, int height, float level = 0.2f) {
    PixelBuffer pixels(width, height);
    for (std::size_t i = 0; i < pixels.pixelCount(); ++i) {
        float* p = pixels.rgba.data() + i * 4;
        p[0] = p[1] = p[2] = level;
        p[3] = 1;
    }
    return std::make_shared<const PixelBuffer>(std::move(pixels));
}

// A preset with something in every part of the grade.
inline PresetData gradedPreset(std::uint8_t n, double createdAt, std::string name = "Preset") {
    PresetData preset;
    preset.id.bytes[15] = n;
    preset.id.bytes[0] = 0xA0;
    preset.name = std::move(name);
    preset.filterName = "Kodak 2383";
    preset.filterIntensity = 80;
    preset.editCollection = {EditCollection{EditOption::exposure, 12}, EditCollection{EditOption::contrast, -5}};
    preset.createdAt = Date::fromSecondsSince1970(createdAt);
    preset.curves[CurveChannel::red] = {CurvePoint(0, 0.1), CurvePoint(0.5, 0.6), CurvePoint(1, 1)};
    preset.hsl.bands[HSLBand::red] = HSLBandValues{0.25, -0.5, 0.125};
    preset.colorWheels.shadows = ColorWheelValues{120, 40, -10};
    return preset;
}

// Equal in every field but the thumbnail, which a round trip decodes anew.
inline bool sameExceptThumbnail(PresetData a, PresetData b) {
    a.thumbnail = nullptr;
    b.thumbnail = nullptr;
    return a == b;
}

// The store's own case of a failure, if it is one.
inline std::optional<PresetsRepositoryError> ownCase(const PresetsFailure& failure) {
    if (const auto* own = std::get_if<PresetsRepositoryError>(&failure)) return *own;
    return std::nullopt;
}

} // namespace tw::test
