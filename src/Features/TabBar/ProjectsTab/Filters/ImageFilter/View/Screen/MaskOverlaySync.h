#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerAction.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"

#include <QRectF>

#include <functional>
#include <vector>

namespace tw {

class MaskOverlayView;

// How an editor screen drives the one mask overlay both editors share: the
// panel state and the picture's place on screen go in on every overlay pass,
// and the overlay's edits come back as panel actions. `media` and `occluded`
// are in the overlay's coordinates.
void syncMaskOverlay(MaskOverlayView& overlay, const PanelReducerState& panel, const QRectF& media,
                     std::vector<QRectF> occluded = {});

// Routes the overlay's shape drags, strokes, editing and peek to `send`,
// which the screen guards against outliving it.
void connectMaskOverlay(MaskOverlayView& overlay, std::function<void(PanelReducerAction)> send);

} // namespace tw
