#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/HSLAdjustments.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

bool isSmall(double value) { return std::fabs(value) < 0.01; }

} // namespace

const HSLAdjustments& HSLAdjustments::neutral() {
    static const HSLAdjustments value;
    return value;
}

bool HSLAdjustments::isNeutral() const {
    return std::all_of(bands.begin(), bands.end(), [](const auto& entry) {
        const HSLBandValues& v = entry.second;
        return isSmall(v.hue) && isSmall(v.saturation) && isSmall(v.luminance);
    });
}

bool hslBandsEqual(const HSLBandDictionary& lhs, const HSLBandDictionary& rhs) {
    if (&lhs == &rhs) return true;
    if (lhs.size() != rhs.size()) return false;
    return std::all_of(lhs.begin(), lhs.end(), [&](const auto& entry) {
        const auto other = rhs.find(entry.first);
        return other != rhs.end() && other->second == entry.second;
    });
}

bool operator==(const HSLAdjustments& lhs, const HSLAdjustments& rhs) { return hslBandsEqual(lhs.bands, rhs.bands); }

} // namespace tw
