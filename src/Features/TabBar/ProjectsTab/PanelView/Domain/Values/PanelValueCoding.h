#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/ColorWheelsAdjustments.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/HSLAdjustments.h"
#include "Platform/Foundation/JsonFwd.h"

#include <expected>

namespace tw::panelcoding {

// The general coded form of the panel values (the undo snapshot and anything
// else that codes them whole; projects and presets use their own documents).
// Every key is required: a missing one fails the read and nothing is filled in.
//
//   HSLBandValues          {"hue", "saturation", "luminance"}
//   HSLAdjustments         {"bands": [raw band, HSLBandValues, raw band, ...]}
//   ColorWheelValues       {"hue", "strength", "luminance"}
//   ColorWheelsAdjustments {"shadows", "midtones", "highlights", "global"}
//
// The bands dictionary is keyed by a band, not a string, so it is written in the
// general dictionary form: one list alternating key and value.

template <typename T>
using Result = std::expected<T, JsonError>;

Json encode(HSLBand band);
Json encode(const HSLBandValues& values);
Json encode(const HSLAdjustments& adjustments);
Json encode(ColorWheelBand band);
Json encode(const ColorWheelValues& values);
Json encode(const ColorWheelsAdjustments& adjustments);

// An unknown raw value fails with invalidValue.
Result<HSLBand> decodeHSLBand(const Json& json);
Result<HSLBandValues> decodeHSLBandValues(const Json& json);
// A list of odd length fails with invalidValue; a band given twice keeps the last.
Result<HSLAdjustments> decodeHSLAdjustments(const Json& json);
Result<ColorWheelBand> decodeColorWheelBand(const Json& json);
Result<ColorWheelValues> decodeColorWheelValues(const Json& json);
Result<ColorWheelsAdjustments> decodeColorWheelsAdjustments(const Json& json);

} // namespace tw::panelcoding
