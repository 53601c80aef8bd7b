#pragma once

#include "Platform/Image/ImageTypes.h"

#include <array>
#include <functional>
#include <optional>
#include <span>

namespace tw {

// The ten fields a mask can adjust, in the order the adjust panel lists them.
// The edit-tool mapping (exposure -> exposure, shadow -> shadows, highlight ->
// highlights, whites, blacks, temperature, tint, contrast, saturation,
// sharpen -> sharpness) lives with the edit tools, which sit above this target.
enum class LocalAdjustmentField {
    exposure,
    shadows,
    highlights,
    whites,
    blacks,
    temperature,
    tint,
    contrast,
    saturation,
    sharpness,
};

// Three normalised rows of a 3x3 colour matrix; the first row's fourth lane holds
// the largest row sum, which the kernels divide by so a tint never brightens.
using TintRows = std::array<Float4, 3>;

// The white-balance tint matrix at 6500 K for a tint tool value (-90 ... 90).
// The render chain passes the white-balance filter's cached computation, so a
// local tint matches the global one.
using TintRowsProvider = std::function<TintRows(double tintToolValue)>;

inline constexpr TintRows identityTintRows{Float4{1, 0, 0, 1}, Float4{0, 1, 0, 0}, Float4{0, 0, 1, 0}};

// The kernels' view of a mask's adjustments.
struct LocalAdjustmentUniforms {
    Float4 adjA{};
    Float4 adjB{};
    Float4 adjC{};
    TintRows tint = identityTintRows;
};

// Raw slider values of a mask's local adjustments; nothing here clamps or scales them.
struct LocalAdjustments {
    double exposure = 0;
    double shadows = 0;
    double highlights = 0;
    double whites = 0;
    double blacks = 0;
    double temperature = 0;
    double tint = 0;
    double contrast = 0;
    double saturation = 0;
    double sharpness = 0;

    bool isNeutral() const;
    double value(LocalAdjustmentField field) const;
    void setValue(double value, LocalAdjustmentField field);

    static std::span<const LocalAdjustmentField> fields();

    // adjA = (exposure·1.8, contrast·0.25, saturation, temperature),
    // adjB = (sharpness·2, highlights, shadows, whites), adjC = (blacks, tint, 0, 0),
    // each over 100. The tint rows come from `tintRows` at tint tool value 0.9·tint
    // (the tool's -90 ... 90 over the slider's -100 ... 100), the identity at tint 0
    // or without a provider.
    LocalAdjustmentUniforms kernelUniforms(const TintRowsProvider& tintRows) const;

    friend bool operator==(const LocalAdjustments&, const LocalAdjustments&) = default;
};

// Documents written before temperatureScale 2 stored the local temperature on an
// older slider scale; this maps such a value onto today's.
double legacyLocalTemperature(double storedValue);

} // namespace tw
