#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"
#include "Platform/Foundation/UUID.h"
#include "Stabilization/State/StabilizationStrength.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw {

// What the stabilise panel watches of the panel state. The progress counts in
// whole percent, so finer reports do not redraw the panel.
struct StabilizePanelKey {
    StabilizationStrength strength = StabilizationStrength::off;
    bool lock = false;
    std::optional<UUID> analysisID;
    bool analysisStale = false;
    std::optional<int> progressPercent;
    bool failed = false;

    static StabilizePanelKey make(const PanelReducerState& state);
    friend bool operator==(const StabilizePanelKey&, const StabilizePanelKey&) = default;
};

// The stabilise panel's decisions, from the panel state.
struct StabilizePanelRendering {
    // A running analysis wins over a failure, and a failure over a stored analysis.
    enum class Mode { needsAnalysis, analysing, failed, ready };
    static Mode mode(const PanelReducerState& state);

    // The localised title of the tier at `index`, in strength order.
    static std::string tierTitle(int index);
    static StabilizationStrength tierStrength(int index);
    // 0 for a strength that is not a tier.
    static int tierIndex(StabilizationStrength strength);
    // With the camera locked, only the current strength and `off` can be chosen.
    static bool tierEnabled(StabilizationStrength tier, StabilizationStrength current, bool locked);

    static int percent(double progress);
    // "42 %": the digits, a space and the sign.
    static std::string percentText(int percent);
    // The whole percent of the frame a plan's crop scale takes away; none below 1 %.
    static std::optional<int> cropPercent(double cropScale);
    // The byte range of the first `digits` in `text`, stretched over the spaces,
    // percent signs and no-break spaces that follow, for emphasis.
    static std::optional<std::pair<std::size_t, std::size_t>> emphasisRange(std::string_view text,
                                                                           std::string_view digits);

    // The column layout's sizes: tiers of 38 when the panel is tall enough,
    // else squeezed (never below 30) with the tight gaps below them.
    struct ColumnFit {
        double tierHeight = 38;
        double lineGap = 22;
        double lockHeight = 32;
    };
    static ColumnFit columnFit(double panelHeight, double readoutHeight, int rows = 2, double rowSpacing = 6);

    // The tier nearest `location` among the enabled ones (ties keep the
    // earlier), by straight distance in the grid or horizontal distance in
    // the row; `fallback` when none is enabled.
    struct TierCentre {
        double x = 0, y = 0;
        bool enabled = true;
    };
    static int nearestTier(const std::vector<TierCentre>& centres, double x, double y, bool grid, int fallback);
};

} // namespace tw
