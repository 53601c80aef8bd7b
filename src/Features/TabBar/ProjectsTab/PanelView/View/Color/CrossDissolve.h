#pragma once

#include "UI/MainScheduler.h"

#include <functional>
#include <memory>

class QWidget;

namespace tw {

// Applies `change` to a widget at once and lets its previous look fade out
// over it, so the change shows as a dissolve. The fading picture takes no
// pointer events: the widget stays usable throughout. A widget that is not
// on screen just changes.
void crossDissolve(QWidget* widget, const std::shared_ptr<MainScheduler>& scheduler, Clock::Duration duration,
                   const std::function<void()>& change);

} // namespace tw
