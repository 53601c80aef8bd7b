#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/EditingMode.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"
#include "Platform/Architecture/Store.h"

#include <functional>

class QWidget;

namespace tw {

// What the panel host holds for one editing mode: the panel's widget (the
// host's container becomes its parent) and the step the host runs each time
// it is about to appear, so the panel follows the store (may be empty).
struct HostedPanel {
    QWidget* view = nullptr;
    std::function<void()> observeStore;
};

// Makes the panel of one editing mode over the panel store. The seam between
// the host and the panels built beside it: whoever assembles the editor
// screens registers the adjust and effects panels here; the look panel is the
// host's own unless one is registered.
using PanelFactory = std::function<HostedPanel(Store<PanelReducer::State, PanelReducer::Action> store, QWidget* parent)>;

struct PanelFactories {
    PanelFactory filters;
    PanelFactory edit;
    PanelFactory effects;

    PanelFactory& operator[](EditingMode mode);
    const PanelFactory& operator[](EditingMode mode) const;

    // The process-wide set, filled at launch; a host made without factories uses it.
    static PanelFactories& registered();
};

} // namespace tw
