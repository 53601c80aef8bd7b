/*
 * Scales a mask's slider values and packs them into the lanes the mask kernels read, and reaches
 * single fields by enum value. Reading and writing by field share one switch, while the packing
 * names the fields directly. Values stored on the older temperature scale go through a separate
 * table conversion, which the packing does not apply itself.
 */
#include "Rendering/Masks/LocalAdjustments.h"

#include "Rendering/Masks/SliderValueTable.h"

namespace tw {

namespace {

// A list shorter than the declared size would be padded with zero values, which read as exposure,
// so the size must change together with the list.
constexpr std::array<LocalAdjustmentField, 10> kFields{
    LocalAdjustmentField::exposure,    LocalAdjustmentField::shadows,  LocalAdjustmentField::highlights,
    LocalAdjustmentField::whites,      LocalAdjustmentField::blacks,   LocalAdjustmentField::temperature,
    LocalAdjustmentField::tint,        LocalAdjustmentField::contrast, LocalAdjustmentField::saturation,
    LocalAdjustmentField::sharpness,
};

// Samples at slider positions -100, -90, ..., 100 of the old temperature scale.
constexpr std::array<double, 21> kLegacyTemperatureTable{
    -53.1, -48.4, -43.5, -38.5, -33.4, -28.2, -22.8, -17.2, -11.6, -5.8, 0.0,
    5.9,   11.9,  17.9,  23.9,  29.8,  35.8,  41.6,  47.3,  52.8,  58.3,
};

// Being a template, it yields a pointer to const for a const object and a writable one otherwise,
// so value() and setValue() cannot disagree on the mapping.
template <class Adjustments>
auto* fieldPointer(Adjustments& a, LocalAdjustmentField field) {
    switch (field) {
    case LocalAdjustmentField::exposure: return &a.exposure;
    case LocalAdjustmentField::shadows: return &a.shadows;
    case LocalAdjustmentField::highlights: return &a.highlights;
    case LocalAdjustmentField::whites: return &a.whites;
    case LocalAdjustmentField::blacks: return &a.blacks;
    case LocalAdjustmentField::temperature: return &a.temperature;
    case LocalAdjustmentField::tint: return &a.tint;
    case LocalAdjustmentField::contrast: return &a.contrast;
    case LocalAdjustmentField::saturation: return &a.saturation;
    case LocalAdjustmentField::sharpness: return &a.sharpness;
    }
    // Reached only for a value outside the enum. The cast is needed because each return must
    // deduce the same pointer type.
    return static_cast<decltype(&a.exposure)>(nullptr);
}

// Exposure 50 with scale 1.8 gives 0.9; the narrowing to float comes last.
float over100(double value, double scale = 1.0) { return static_cast<float>(value / 100.0 * scale); }

} // namespace

bool LocalAdjustments::isNeutral() const { return *this == LocalAdjustments{}; }

double LocalAdjustments::value(LocalAdjustmentField field) const {
    const double* found = fieldPointer(*this, field);
    return found ? *found : 0.0;
}

void LocalAdjustments::setValue(double newValue, LocalAdjustmentField field) {
    if (double* found = fieldPointer(*this, field)) *found = newValue;
}

std::span<const LocalAdjustmentField> LocalAdjustments::fields() { return kFields; }

LocalAdjustmentUniforms LocalAdjustments::kernelUniforms(const TintRowsProvider& tintRows) const {
    LocalAdjustmentUniforms u;
    // The lane order is a contract with LocalAdjustPixel, which reads these by index, so both must
    // change together.
    u.adjA = {over100(exposure, 1.8), over100(contrast, 0.25), over100(saturation), over100(temperature)};
    u.adjB = {over100(sharpness, 2.0), over100(highlights), over100(shadows), over100(whites)};
    u.adjC = {over100(blacks), over100(tint), 0.0f, 0.0f};
    // A slider at 100 asks the provider for 90. At 0 the provider isn't called and the identity
    // rows stay.
    if (tint != 0.0 && tintRows) u.tint = tintRows(0.9 * tint);
    return u;
}

double legacyLocalTemperature(double storedValue) {
    return mapSliderValueThroughTable(kLegacyTemperatureTable, storedValue);
}

} // namespace tw
