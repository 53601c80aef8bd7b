#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/StabilizePanelRendering.h"

#include "Platform/Foundation/Localizer.h"

#include <algorithm>
#include <cmath>

namespace tw {

StabilizePanelKey StabilizePanelKey::make(const PanelReducerState& state) {
    StabilizePanelKey key;
    const StabilizationState& s = state.stabilization();
    key.strength = s.strength;
    key.lock = s.lockCamera;
    if (s.analysis) key.analysisID = s.analysis->id();
    key.analysisStale = state.isStabilizationAnalysisStale();
    if (const auto& p = state.stabilizationProgress()) key.progressPercent = StabilizePanelRendering::percent(*p);
    key.failed = state.stabilizationFailed();
    return key;
}

StabilizePanelRendering::Mode StabilizePanelRendering::mode(const PanelReducerState& state) {
    if (state.stabilizationProgress()) return Mode::analysing;
    if (state.stabilizationFailed()) return Mode::failed;
    if (state.stabilization().analysis && !state.isStabilizationAnalysisStale()) return Mode::ready;
    return Mode::needsAnalysis;
}

std::string StabilizePanelRendering::tierTitle(int index) {
    switch (tierStrength(index)) {
    case StabilizationStrength::off: return localized("edit.stabilize.off");
    case StabilizationStrength::minimal: return localized("edit.stabilize.minimal");
    case StabilizationStrength::recommended: return localized("edit.stabilize.recommended");
    case StabilizationStrength::maximum: return localized("edit.stabilize.maximum");
    }
    return {};
}

StabilizationStrength StabilizePanelRendering::tierStrength(int index) {
    const auto all = allStabilizationStrengths();
    return all[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(all.size()) - 1))];
}

int StabilizePanelRendering::tierIndex(StabilizationStrength strength) {
    const auto all = allStabilizationStrengths();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == strength) return static_cast<int>(i);
    return 0;
}

bool StabilizePanelRendering::tierEnabled(StabilizationStrength tier, StabilizationStrength current, bool locked) {
    return !locked || tier == current || tier == StabilizationStrength::off;
}

int StabilizePanelRendering::percent(double progress) { return static_cast<int>(std::floor(progress * 100)); }

std::string StabilizePanelRendering::percentText(int value) { return std::to_string(value) + " %"; }

std::optional<int> StabilizePanelRendering::cropPercent(double cropScale) {
    if (!(cropScale > 0)) return std::nullopt;
    const int pct = static_cast<int>(std::round((1 - 1 / cropScale) * 100));
    if (pct < 1) return std::nullopt;
    return pct;
}

std::optional<std::pair<std::size_t, std::size_t>> StabilizePanelRendering::emphasisRange(std::string_view text,
                                                                                        std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    const std::size_t start = text.find(digits);
    if (start == std::string_view::npos) return std::nullopt;
    std::size_t end = start + digits.size();
    while (end < text.size()) {
        const std::string_view rest = text.substr(end);
        if (rest.starts_with(' ') || rest.starts_with('%')) end += 1;
        else if (rest.starts_with("\u00A0")) end += 2;
        else if (rest.starts_with("\u202F")) end += 3;
        else break;
    }
    return std::pair{start, end - start};
}

StabilizePanelRendering::ColumnFit StabilizePanelRendering::columnFit(double panelHeight, double readoutHeight,
                                                                      int rows, double rowSpacing) {
    const double gaps = rowSpacing * (rows - 1);
    const double r = std::max(18.0, readoutHeight);
    const double needed = 38 * rows + gaps + 22 + r + 2 + 32;
    if (panelHeight >= needed) return {};
    const double h = std::max(30.0, std::floor((panelHeight - (r + 12 + 2 + 28) - gaps) / rows));
    return {h, 12, 28};
}

int StabilizePanelRendering::nearestTier(const std::vector<TierCentre>& centres, double x, double y, bool grid,
                                         int fallback) {
    int best = -1;
    double bestDistance = 0;
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const TierCentre& c = centres[i];
        if (!c.enabled) continue;
        const double d = grid ? std::hypot(c.x - x, c.y - y) : std::abs(c.x - x);
        if (best < 0 || d < bestDistance) best = static_cast<int>(i), bestDistance = d;
    }
    return best < 0 ? fallback : best;
}

} // namespace tw
