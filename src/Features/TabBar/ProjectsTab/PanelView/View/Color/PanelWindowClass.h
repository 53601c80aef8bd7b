#pragma once

#include "UI/PlatformTraits.h"

class QWidget;

namespace tw {

// Whether the panel's window is a tablet-style window regular in both
// directions (the layout class the narrow-panel arrangements key on).
bool isInRegularTabletWindow(const QWidget* view, const PlatformTraits& traits);

// A desktop window never has a system bar docked beside it, so the layouts
// meant for that case are reached only through the window's size.
inline bool isBesideVerticalSystemBar(const QWidget*) { return false; }

} // namespace tw
