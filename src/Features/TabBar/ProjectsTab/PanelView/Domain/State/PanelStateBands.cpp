// The selected HSL band and colour wheel as single slider values, and the curve-edit test.
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"

#include <cmath>

namespace tw {

namespace {

// Values this close to zero are no change; a band of only such values is not kept.
bool isNegligible(double value) { return std::abs(value) < 0.01; }

HSLBandValues bandValues(const HSLAdjustments& hsl, HSLBand band) {
    const auto found = hsl.bands.find(band);
    return found == hsl.bands.end() ? HSLBandValues{} : found->second;
}

void writeBand(PanelReducerState& state, double HSLBandValues::*component, double value) {
    const HSLBand band = state.selectedHSLBand();
    state.modify(PanelReducerState::hslAdjustmentsKey, [&](HSLAdjustments& hsl) {
        HSLBandValues values = bandValues(hsl, band);
        values.*component = value;
        if (isNegligible(values.hue) && isNegligible(values.saturation) && isNegligible(values.luminance))
            hsl.bands.erase(band);
        else
            hsl.bands.insert_or_assign(band, values);
    });
}

bool isIdentityCurve(const std::vector<CurvePoint>& points) {
    return points.size() == 2 && points[0].x == 0 && points[0].y == 0 && points[1].x == 1 && points[1].y == 1;
}

} // namespace

double PanelReducerState::selectedHSLHue() const { return bandValues(hslAdjustments(), selectedHSLBand()).hue; }
double PanelReducerState::selectedHSLSaturation() const {
    return bandValues(hslAdjustments(), selectedHSLBand()).saturation;
}
double PanelReducerState::selectedHSLLuminance() const {
    return bandValues(hslAdjustments(), selectedHSLBand()).luminance;
}

void PanelReducerState::setSelectedHSLHue(double value) { writeBand(*this, &HSLBandValues::hue, value); }
void PanelReducerState::setSelectedHSLSaturation(double value) { writeBand(*this, &HSLBandValues::saturation, value); }
void PanelReducerState::setSelectedHSLLuminance(double value) { writeBand(*this, &HSLBandValues::luminance, value); }

double PanelReducerState::selectedColorWheelLuminance() const {
    return colorWheels()[selectedColorWheelBand()].luminance;
}

void PanelReducerState::setSelectedColorWheelLuminance(double value) {
    const ColorWheelBand band = selectedColorWheelBand();
    modify(colorWheelsKey, [&](ColorWheelsAdjustments& wheels) { wheels[band].luminance = value; });
}

bool PanelReducerState::hasCurveEdits() const {
    for (const auto& [channel, points] : curves())
        if (!isIdentityCurve(points)) return true;
    return false;
}

} // namespace tw
