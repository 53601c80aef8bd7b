#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustPanelGeometry.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

constexpr double kCurvesHeader = 44 + 8; // the editor's channel row and its gap

} // namespace

bool AdjustPanelGeometry::usesGridLayout(const AdjustPanelEnvironment& env) {
    const bool narrow = env.width > 0 && env.width < 500;
    if (env.windowLayoutClass == 1) return narrow && env.height >= 520;
    return env.bothSizeClassesRegular && env.verticalBar && narrow;
}

double AdjustPanelGeometry::rowBottomOffset(const AdjustPanelEnvironment& env) {
    if (env.isTablet()) return env.bottomSafeInset - 14;
    if (env.bothSizeClassesRegular) return !usesGridLayout(env) && !env.verticalBar ? 30 : 16;
    return 16;
}

double AdjustPanelGeometry::curvesEditorWidth(const AdjustPanelEnvironment& env, double w, double h) {
    const double below = std::max(h - kCurvesHeader, 0.0);
    if (env.isTablet()) return std::min(w, below * 1.8 + 32);
    if (env.bothSizeClassesRegular && w > 500) return std::min(w, std::max(below * 2 + 32, 320.0));
    return w;
}

double AdjustPanelGeometry::curvesEditorHeight(const AdjustPanelEnvironment& env, double w, double h) {
    if (!env.isTablet()) return h;
    return std::min(h, (curvesEditorWidth(env, w, h) - 32) / 1.8 + kCurvesHeader);
}

double AdjustPanelGeometry::cropGridHeight(const AdjustPanelEnvironment& env) {
    return env.windowLayoutClass == 1 ? 320 : 200;
}

AdjustPanelFrames AdjustPanelGeometry::frames(const AdjustPanelEnvironment& env, bool grid, bool cardRow,
                                              double gridColumnHeight) {
    const double w = env.width;
    const double h = env.height;
    AdjustPanelFrames f;
    if (!grid) {
        const double bottom = cardRow ? h + cardRowBottomOffset : h - env.bottomSafeInset + rowBottomOffset(env);
        f.optionRow = {0, bottom - rowHeight, w, rowHeight};
        const AdjustPanelRect above{0, 0, w, std::max(f.optionRow.y, 0.0)};
        f.center = f.subPanel = f.crop = f.stabilize = above;
        return f;
    }
    f.gridColumn = {gridSideInset, gridTopInset, std::max(w - 2 * gridSideInset, 0.0), gridColumnHeight};
    const double top = f.gridColumn.bottom() + gridGap;
    const double room = std::max(h - gridBottomInset - top, 0.0);
    f.center = {0, top, w, std::min(centerGridHeight, room)};
    f.subPanel = {0, top, w, room};
    f.crop = {0, top, w, std::min(cropGridHeight(env), room)};
    f.stabilize = {0, top, w, std::min(stabilizeGridHeight, room)};
    return f;
}

std::size_t AdjustPanelGeometry::gridRowCount(std::size_t buttons) { return (buttons + gridColumns - 1) / gridColumns; }

double AdjustPanelGeometry::gridContainerHeight(std::size_t rows) {
    const double n = static_cast<double>(rows);
    return n * gridRowHeight + std::max(n - 1, 0.0) * gridRowSpacing + 16;
}

bool AdjustPanelGeometry::constantNeedsUpdate(std::optional<double> current, double next) {
    return std::abs(current.value_or(-1) - next) > 0.5;
}

AdjustLayoutModes::Pass AdjustLayoutModes::apply(const AdjustPanelEnvironment& env) {
    Pass pass;
    const bool grid = AdjustPanelGeometry::usesGridLayout(env);
    const bool card = env.verticalBar && !grid;
    if (card != appliedCardRow_) {
        appliedCardRow_ = card;
        pass.cardRowChanged = true;
    }
    if (appliedGridLayout_ == grid) return pass;
    const bool first = !appliedGridLayout_.has_value();
    appliedGridLayout_ = grid;
    pass.arrangementSwitched = !(first && !grid);
    return pass;
}

} // namespace tw
