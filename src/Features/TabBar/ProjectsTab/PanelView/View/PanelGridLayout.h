#pragma once

#include "UI/PlatformTraits.h"
#include "UI/WindowLayout.h"

class QWidget;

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
// Every panel with a grid arrangement follows this one rule.
bool prefersPanelGridLayout(const PanelGridInputs& inputs);

// The grid inputs of a panel from its own width and its window's size classes.
PanelGridInputs panelGridInputs(const QWidget* panel, const PlatformTraits& traits, bool verticalBarEdge);

} // namespace tw
