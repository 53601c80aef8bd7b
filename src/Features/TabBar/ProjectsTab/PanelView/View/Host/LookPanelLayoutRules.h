#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/View/PanelGridLayout.h"
#include "UI/WindowLayout.h"

#include <optional>

namespace tw {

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
