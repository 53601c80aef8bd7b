#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/View/CustomizableSegmentControl.h"

class QWidget;

namespace tw {

// The standard / pro switch at the top of an export card, styled as both
// export cards show it; the caller wires its changes.
CustomizableSegmentControl* makeExportTabControl(QWidget* parent);

} // namespace tw
