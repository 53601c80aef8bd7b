#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/MaskGestureController.h"
#include "Rendering/Crop/Rect2D.h"
#include "Rendering/Masks/Mask.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace tw {

// What the video editor needs of the mask editing overlay: the fields it
// pushes on every overlay sync and the callbacks through which edits come
// back. The drawing and hit testing are the overlay's own; the screen takes
// any overlay derived from this one (through its options) and otherwise uses
// this plain one, which draws nothing and takes no input.
class MaskOverlaySurface : public QWidget {
public:
    using QWidget::QWidget;

    Rect2D mediaRect;
    float brushWidth = 0.012f;
    bool brushSubtracts = false;
    bool showRegion = false;
    bool overlayVisible = false;
    std::vector<Rect2D> occludedRects;
    bool isPainting = false;
    // The stroke being drawn, in unit coordinates.
    std::vector<Float2> stroke;
    std::optional<MaskGestureController> controller;
    std::optional<Mask> activeMask;

    std::function<void(UUID, MaskGeometry, float)> onGeometryChanged;
    std::function<void(std::vector<Float2>, float aspect)> onStrokeDrawn;
    std::function<void(bool)> onEditingChanged;
    std::function<void(bool)> onPeekChanged;

    // Ends a press-and-hold peek at the unmasked picture, if one is held.
    virtual void cancelPeek() {}
};

} // namespace tw
