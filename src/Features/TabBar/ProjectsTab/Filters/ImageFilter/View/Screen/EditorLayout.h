#pragma once

#include "Rendering/Crop/Rect2D.h"

#include <optional>

namespace tw {

// Insets as the editors lay out with them: top, left, bottom, right in points.
struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

// Where the photo and video editors put the picture and the panel, as offsets
// from the view's edges (trailing and bottom offsets are negative when they
// pull an edge inwards). Equal layouts leave the screen's geometry alone.
struct EditorLayout {
    double panelLeading = 0;
    double panelTrailing = 0;
    double panelBottom = 0;
    double panelHeight = 0;
    double imageLeading = 0;
    double imageTrailing = 0;
    double imageTop = 0;
    double imageBottom = 0;
    bool isSplit = false;
    double bandBottom = 0;
    friend bool operator==(const EditorLayout&, const EditorLayout&) = default;
};

// What the editor layout depends on: the window, its size classes, the
// system's reserved bars and what the screen shows. Toolkit-free, so both
// editor screens and their tests share one set of rules.
struct EditorWindow {
    Size2D viewSize;
    EdgeInsets safeArea;
    bool horizontalRegular = false;
    bool verticalRegular = false;
    // 0 a phone, 1 a tablet window regular both ways, 2 any other tablet window.
    int windowClass = 0;
    // The window has a side bar along a vertical edge (the newer systems' bar layout).
    bool verticalBarEdge = false;
    // The system's reserved bars, in view coordinates; none where the platform has none.
    std::optional<Rect2D> horizontalReservedRegion;
    std::optional<Rect2D> verticalReservedRegion;
    double stripHeight = 0;
    Size2D imageSize; // the working picture, pixels
};

namespace editor_layout {

inline constexpr double kControlsRowHeight = 84;
inline constexpr double kSplitPanelWidth = 340;
inline constexpr double kStripHeight = 56;
inline constexpr double kBandHeight = 52;

bool isRegularLayout(const EditorWindow& w);
EdgeInsets sideInsets(const EditorWindow& w);
// The safe-area side insets applied while the window has a vertical bar edge.
EdgeInsets windowBarInsets(const EditorWindow& w);
double defaultPanelHeight(const EditorWindow& w);
struct VerticalInsets {
    double top = 0;
    double bottom = 0;
};
VerticalInsets centredImageInsets(const EditorWindow& w);
double imageTopInset(const EditorWindow& w);
double imageBottomInset(const EditorWindow& w);
EditorLayout makeEditorLayout(const EditorWindow& w);

// The batch strip's height: none without a strip; while the crop tool or a
// mask is busy it gives way only on short screens.
double stripHeightTarget(bool hasStrip, bool toolsBusy, double viewHeight);

// The zoom that frames the crop box: 24 points each side, clear of the top bar.
double cropZoomScale(double fittedWidth, double fittedHeight, Size2D bounds, double topInset, double frameTop);

// A rectangle of `aspect` (width over height) centred inside `bounds`; empty
// for an aspect that is not positive and finite. Both editors fit their
// picture with it.
Rect2D aspectFit(double aspect, const Rect2D& bounds);

} // namespace editor_layout
} // namespace tw
