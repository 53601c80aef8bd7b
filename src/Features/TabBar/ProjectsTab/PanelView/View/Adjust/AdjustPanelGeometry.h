#pragma once

#include <cstddef>
#include <optional>

namespace tw {

// The adjust panel's size-dependent decisions: strip, grid or card row, and
// the sizes that follow the panel's extent. No toolkit types, so each rule is
// checked directly.

struct AdjustPanelEnvironment {
    // 0 not a tablet, 1 a tablet with both size classes regular, 2 another tablet case.
    int windowLayoutClass = 0;
    bool bothSizeClassesRegular = false;
    // The window shows a vertical bar beside the panel (a side arrangement).
    bool verticalBar = false;
    double width = 0; // the panel's
    double height = 0;
    double bottomSafeInset = 0;

    bool isTablet() const { return windowLayoutClass != 0; }
};

struct AdjustPanelRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double bottom() const { return y + height; }
    friend bool operator==(const AdjustPanelRect&, const AdjustPanelRect&) = default;
};

// Where the panel's parts go for one arrangement.
struct AdjustPanelFrames {
    AdjustPanelRect optionRow;  // the scrolling strip (row arrangements)
    AdjustPanelRect gridColumn; // the grid arrangement's source row and card
    AdjustPanelRect center;     // mask bar, option row and comp row
    AdjustPanelRect subPanel;   // curves, HSL and colour wheels
    AdjustPanelRect crop;
    AdjustPanelRect stabilize;
};

struct AdjustPanelGeometry {
    static constexpr std::size_t gridColumns = 5;
    static constexpr double gridRowHeight = 47;
    static constexpr double gridRowSpacing = 6;
    static constexpr double rowButtonWidth = 56;
    static constexpr double rowButtonHeight = 47;
    static constexpr double rowHeight = 64;
    static constexpr double cardRowBottomOffset = 6;
    static constexpr double gridTopInset = 12;
    static constexpr double gridSideInset = 16;
    static constexpr double gridGap = 8;
    static constexpr double gridBottomInset = 16;
    static constexpr double centerGridHeight = 200;
    static constexpr double stabilizeGridHeight = 250;

    static bool usesGridLayout(const AdjustPanelEnvironment& env);
    // How far below the safe area's bottom the strip's bottom sits.
    static double rowBottomOffset(const AdjustPanelEnvironment& env);
    // The curves editor inside a container of the given size.
    static double curvesEditorWidth(const AdjustPanelEnvironment& env, double containerWidth, double containerHeight);
    static double curvesEditorHeight(const AdjustPanelEnvironment& env, double containerWidth, double containerHeight);
    static double cropGridHeight(const AdjustPanelEnvironment& env);

    // The strip sits at the safe area's bottom plus rowBottomOffset, or 6 points
    // past the panel's own bottom in the card row; everything else fills the space
    // above it. In the grid the parts stack below the grid column instead.
    static AdjustPanelFrames frames(const AdjustPanelEnvironment& env, bool grid, bool cardRow,
                                    double gridColumnHeight);

    static std::size_t gridRowCount(std::size_t buttons);
    // The grid card's height for a number of grid rows (with its 8-point insets).
    static double gridContainerHeight(std::size_t rows);

    // Measured sizes are written only when they move by more than half a point,
    // so a layout pass does not start another one.
    static bool constantNeedsUpdate(std::optional<double> current, double next);
};

// The arrangement a layout pass applied last, and what a new pass changes.
class AdjustLayoutModes {
public:
    struct Pass {
        bool cardRowChanged = false;
        // The strip and the grid swap: rows are rebuilt and re-rendered.
        bool arrangementSwitched = false;
    };

    Pass apply(const AdjustPanelEnvironment& env);

    std::optional<bool> appliedGridLayout() const { return appliedGridLayout_; }
    bool gridApplied() const { return appliedGridLayout_.value_or(false); }
    bool appliedCardRow() const { return appliedCardRow_; }

private:
    std::optional<bool> appliedGridLayout_;
    bool appliedCardRow_ = false;
};

} // namespace tw
