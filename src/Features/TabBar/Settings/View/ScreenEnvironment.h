#pragma once

#include "UI/PlatformTraits.h"
#include "UI/WindowLayout.h"

#include <optional>
#include <vector>

namespace tw {

enum class HorizontalEdge { leading, trailing };

// A band of the window the system keeps for itself, in the screen's points.
struct ReservedRegion {
    bool isActive = true;
    double x = 0, y = 0, width = 0, height = 0;
    double minX() const { return x; }
    double maxX() const { return x + width; }
    double minY() const { return y; }
};

// What a profile-tab screen reads from where it is placed. On the desktop the
// size classes follow the window's extent and there is no side toolbar and no
// reserved region, so the reading layout never splits; tests and other hosts
// set the fields they need.
struct ScreenEnvironment {
    // None: derived from the screen's own size.
    std::optional<SizeClass> horizontalSizeClass;
    std::optional<SizeClass> verticalSizeClass;
    // The edge a side toolbar sits on, when there is one.
    std::optional<HorizontalEdge> toolbarVerticalEdge;
    std::vector<ReservedRegion> divisionRegions;
    PlatformTraits traits = PlatformTraits::desktop();
};

} // namespace tw
