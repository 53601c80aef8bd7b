#pragma once

namespace tw {

// The zoomable video's scroll state, in points.
struct VideoScrollMetrics {
    double contentWidth = 0;
    double contentHeight = 0;
    double boundsWidth = 0;
    double boundsHeight = 0;
    double insetTop = 0;
    double insetBottom = 0;
    double offsetY = 0;

    // Zoomed in: the content is more than a point larger than the view.
    bool isScrollable() const { return contentWidth > boundsWidth + 1 || contentHeight > boundsHeight + 1; }
};

// Whether a one-finger drag on the video starts the fullscreen drag rather
// than panning the zoomed content: always when not zoomed in; when zoomed,
// a vertical drag only from the content's edge it moves away from.
bool shouldBeginFullscreenDrag(int touches, const VideoScrollMetrics& scroll, double velocityX, double velocityY);

} // namespace tw
