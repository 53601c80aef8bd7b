#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/CurvePoint.h"

#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tw {

// The channels of a tone curve, in display order.
enum class CurveChannel { rgb, red, green, blue };

// The raw values are the channel names stored in projects and presets; the
// blue channel's is "Blues" and must stay so.
std::string_view rawValue(CurveChannel channel);
// Exact, case-sensitive.
std::optional<CurveChannel> curveChannelFromRawValue(std::string_view raw);
std::span<const CurveChannel> allCurveChannels();

// The colour a channel's curve is drawn in: white for the master curve, a named
// colour of the asset catalogue for the others.
struct CurveChannelColor {
    bool isWhite = false;
    std::string_view assetColorName; // "CurvesRed", ...; empty when white
    friend bool operator==(const CurveChannelColor&, const CurveChannelColor&) = default;
};
CurveChannelColor channelColor(CurveChannel channel);

// A grade's curves: each channel's control points in ascending x.
using CurvePointsByChannel = std::map<CurveChannel, std::vector<CurvePoint>>;

// The identity grade: every channel (0, 0), (1, 1). Built once and shared, so
// its point ids stay the same for the whole run.
const CurvePointsByChannel& defaultCurves();

// Same channels, and per channel the same points (x and y) in the same order;
// point ids are ignored. A dictionary missing a channel is never equal to one
// that has it.
bool curvePointsByChannelEqual(const CurvePointsByChannel& lhs, const CurvePointsByChannel& rhs);

} // namespace tw
