#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/View/Host/LookPanelLayoutRules.h"
#include "UI/PlatformTraits.h"

class QWidget;

namespace tw {

// The grid inputs of a panel from its own width and its window's size classes.
PanelGridInputs panelGridInputs(const QWidget* panel, const PlatformTraits& traits, bool verticalBarEdge);

} // namespace tw
