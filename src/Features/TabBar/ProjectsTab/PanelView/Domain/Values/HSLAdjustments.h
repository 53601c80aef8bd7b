#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/HSLBand.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/HSLBandValues.h"

#include <map>

namespace tw {

using HSLBandDictionary = std::map<HSLBand, HSLBandValues>;

// The HSL panel's settings. A band without an entry is untouched.
struct HSLAdjustments {
    HSLBandDictionary bands;

    // No bands at all. Built once.
    static const HSLAdjustments& neutral();

    // Every band present is below 0.01 in magnitude in all three values (a NaN
    // is not neutral). An entry of zeros is neutral, yet not equal to `neutral()`.
    bool isNeutral() const;

    friend bool operator==(const HSLAdjustments& lhs, const HSLAdjustments& rhs);
};

// Same number of entries, and each band of the left present on the right with
// exactly equal values.
bool hslBandsEqual(const HSLBandDictionary& lhs, const HSLBandDictionary& rhs);

} // namespace tw
