#pragma once

#include "Rendering/Crop/Rect2D.h"

namespace tw {

// Where the mask menu card goes: 8 points above the control that opened it
// (below when that would reach under the top inset), its right edge level with
// the control's, kept 16 points inside the window.
struct MaskPickerLayout {
    static constexpr double rowHeight = 46;
    static constexpr double separatorHeight = 0.5;
    static constexpr double anchorGap = 8;
    static constexpr double edgeMargin = 16;
    static constexpr double cornerRadius = 14;

    static double cardHeight(int rows);
    static Rect2D cardFrame(Rect2D anchor, double windowWidth, double cardWidth, int rows, double safeTop = 0);
};

} // namespace tw
