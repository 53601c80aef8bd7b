#pragma once

#include "Rendering/Crop/CropAspect.h"
#include "Rendering/Crop/Rect2D.h"

#include <string>

namespace tw {

// What one aspect tile shows: its title, its spoken label, the swap badge and
// the drawn shape. Only the five ratios after 3:4 are ever shown turned.
struct CropTileAppearance {
    enum class Kind { ratio, free, original };

    static constexpr double tileWidth = 56;
    static constexpr double tileHeight = 44;
    static constexpr double shapeSide = 28;

    static std::string title(CropAspect aspect, bool swapped);
    static std::string accessibilityLabel(CropAspect aspect, bool swapped);
    static bool showsBadge(CropAspect aspect, bool selected);
    static Kind kind(CropAspect aspect);
    // Width over height of the drawn rectangle; 1 for the two free forms.
    static double drawnRatio(CropAspect aspect, bool swapped);
    // A rectangle for `ratio` centred in `bounds`, `box` points on its long
    // side, with ratios kept within 0.3...3.2 so extreme ones stay legible.
    static Rect2D fittedRect(double ratio, double box, Size2D bounds);
};

} // namespace tw
