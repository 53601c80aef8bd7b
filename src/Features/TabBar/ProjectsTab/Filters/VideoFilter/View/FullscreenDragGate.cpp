#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/FullscreenDragGate.h"

#include <cmath>

namespace tw {

bool shouldBeginFullscreenDrag(int touches, const VideoScrollMetrics& scroll, double velocityX, double velocityY) {
    if (touches != 1) return false;
    if (!scroll.isScrollable()) return true;
    if (std::abs(velocityX) >= std::abs(velocityY)) return false;
    // Within 5 points of an edge counts as at it.
    const bool atTop = scroll.offsetY <= 5 - scroll.insetTop;
    const bool atBottom = scroll.offsetY >= scroll.insetBottom + (scroll.contentHeight - scroll.boundsHeight) - 5;
    if (velocityY > 0) return atTop;
    if (velocityY < 0) return atBottom || scroll.contentHeight <= scroll.boundsHeight;
    return false;
}

} // namespace tw
