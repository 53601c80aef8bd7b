#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustRowItem.h"

#include <vector>

namespace tw {

// Which rows the adjust panel shows and how each looks, decided from the panel
// state alone so the widgets only draw it.

struct AdjustRowEntry {
    AdjustRowItem item;
    bool dividerAfter = false; // a thin line after the row (strip only)
    friend bool operator==(const AdjustRowEntry&, const AdjustRowEntry&) = default;
};

struct AdjustRowPlan {
    std::vector<AdjustRowEntry> rows;
    // The grid's own source row stands in for the source option's button.
    bool showsGridSourceRow = false;
};

// The options that have a row (the log compensations and the effects have none).
bool isAdjustPanelOption(EditOption option);

// With a mask active: the mask's local options and the mask tool. Otherwise the
// project's options in `editCollection` order (no source button in the grid),
// the mask tool, then trim and stabilise for a video, then crop.
AdjustRowPlan planOptionRows(const PanelReducerState& state, bool gridMode);

// How a row button is tinted.
enum class AdjustRowTint {
    white,
    dimmedWhite, // white at 0.7
    inactive,    // "Unselected" in the strip, white at 0.7 in the grid
};
AdjustRowTint rowTint(const PanelReducerState& state, const AdjustRowItem& item);

// Whether the row's dot shows: the item differs from its untouched value.
bool rowItemIsModified(const PanelReducerState& state, const AdjustRowItem& item);
// Global edits of an option (no mask involved).
bool optionIsModified(const PanelReducerState& state, EditOption option);
// The option's first entry in `editCollection` is off its display default (exactly).
bool optionValueIsModified(const PanelReducerState& state, EditOption option);

} // namespace tw
