#pragma once

#include "UI/WindowLayout.h"

#include <optional>

namespace tw {

// What decides between the panels' row and grid layouts. The vertical bar
// edge is the window's side-bar placement, which a desktop window does not
// report; it stays false unless the window system tells otherwise.
struct PanelGridInputs {
    double width = 0;
    WindowLayoutClass layoutClass = WindowLayoutClass::phone;
    bool bothSizeClassesRegular = false;
    bool verticalBarEdge = false;
};

// The grid (and the host's larger titles) only in a narrow panel (0 < width <
// 500) of a regular tablet window, or of a regular window beside a side bar.
bool prefersPanelGridLayout(const PanelGridInputs& inputs);

// The look panel's geometry rules, in points.
struct LookPanelLayoutRules {
    static constexpr double tileWidth = 98;
    static constexpr double tileHeight = 126;
    static constexpr double shortWindowHeight = 760;

    // The tile strip's height and its gap to the slider title in the row layout:
    // shorter in a tablet window under 760 points high.
    struct RowMetrics {
        double tilesHeight = 150;
        double gapToSlider = 20;
        friend bool operator==(const RowMetrics&, const RowMetrics&) = default;
    };
    static RowMetrics rowMetrics(WindowLayoutClass layoutClass, std::optional<double> windowHeight);

    // Three 98-point columns with four equal gaps (both edges and between), at least 4.
    static double gridGap(double collectionWidth);
};

} // namespace tw
