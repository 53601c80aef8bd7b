#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/EditorLayout.h"

#include <algorithm>
#include <cmath>

namespace tw::editor_layout {

namespace {

bool bothRegular(const EditorWindow& w) { return w.horizontalRegular && w.verticalRegular; }

double maxY(const Rect2D& r) { return r.y + r.height; }

} // namespace

bool isRegularLayout(const EditorWindow& w) {
    return bothRegular(w) && w.viewSize.width > w.viewSize.height;
}

EdgeInsets sideInsets(const EditorWindow& w) {
    if (w.verticalBarEdge) return isRegularLayout(w) ? EdgeInsets{0, 12, 30, 12} : EdgeInsets{0, 12, 12, 0};
    if (w.windowClass == 1 && isRegularLayout(w)) return {0, 12, 30, 12};
    return {};
}

EdgeInsets windowBarInsets(const EditorWindow& w) {
    if (!w.verticalBarEdge) return {};
    return {0, w.safeArea.left, 0, w.safeArea.right};
}

double defaultPanelHeight(const EditorWindow& w) {
    const double height = w.viewSize.height;
    const bool split = isRegularLayout(w);
    if (w.windowClass != 0 && !split && height > 0 && height < 760) return 290;
    if (!w.horizontalRegular || !w.verticalRegular || split) return 340;
    if (!w.horizontalReservedRegion) return 370;
    return std::max(340.0, height - maxY(*w.horizontalReservedRegion) - kControlsRowHeight - w.stripHeight);
}

VerticalInsets centredImageInsets(const EditorWindow& w) {
    const double panel = defaultPanelHeight(w) + w.stripHeight;
    const double height = w.viewSize.height;
    const double safeTop = w.safeArea.top;
    VerticalInsets insets{safeTop, panel + kControlsRowHeight};
    const double iw = w.imageSize.width;
    const double ih = w.imageSize.height;
    const double available = height - safeTop - panel;
    if (iw > 0 && ih > 0 && available > 0) {
        const double image = std::min(w.viewSize.width * ih / iw, available);
        insets.top = std::min(height - panel - image,
                              std::max(safeTop, (height + safeTop - (panel + kControlsRowHeight)) / 2 - image / 2));
        insets.bottom = height - insets.top - image;
    }
    return insets;
}

double imageTopInset(const EditorWindow& w) {
    if (!bothRegular(w)) return 0;
    return w.horizontalReservedRegion ? w.safeArea.top : centredImageInsets(w).top;
}

double imageBottomInset(const EditorWindow& w) {
    if (!bothRegular(w)) return defaultPanelHeight(w) + w.stripHeight;
    if (!w.horizontalReservedRegion) return centredImageInsets(w).bottom;
    return std::max(defaultPanelHeight(w) + w.stripHeight + kControlsRowHeight,
                    w.viewSize.height - w.horizontalReservedRegion->y);
}

EditorLayout makeEditorLayout(const EditorWindow& w) {
    const EdgeInsets side = sideInsets(w);
    const double trailingBar = windowBarInsets(w).right;
    const double height = w.viewSize.height;
    const double width = w.viewSize.width;
    if (!isRegularLayout(w)) {
        return {.panelLeading = side.left,
                .panelTrailing = -trailingBar - side.right,
                .panelBottom = -side.bottom,
                .panelHeight = defaultPanelHeight(w) - side.bottom,
                .imageLeading = side.left,
                .imageTrailing = -trailingBar - side.right,
                .imageTop = imageTopInset(w),
                .imageBottom = -imageBottomInset(w),
                .isSplit = false,
                .bandBottom = 0};
    }
    const double column = trailingBar + kSplitPanelWidth;
    const double imageSide =
        w.verticalReservedRegion ? std::max(column, width - w.verticalReservedRegion->x) : column;
    double top = std::max(w.safeArea.top, side.left);
    double bottom = std::max(w.safeArea.bottom, side.left);
    const double iw = w.imageSize.width;
    const double ih = w.imageSize.height;
    if (iw > 0 && ih > 0) {
        if (iw >= ih) {
            top = bottom = std::max(top, bottom);
        } else {
            const double image = std::min((width - imageSide - 2 * side.left) * ih / iw, height - top - bottom);
            top = std::min(height - bottom - image, std::max((height - image) / 2, top));
            bottom = height - top - image;
        }
    }
    return {.panelLeading = width - column,
            .panelTrailing = -trailingBar - side.right,
            .panelBottom = -side.bottom,
            .panelHeight = height - w.safeArea.top - side.bottom - w.stripHeight,
            .imageLeading = side.left,
            .imageTrailing = -imageSide - side.left,
            .imageTop = top,
            .imageBottom = -bottom,
            .isSplit = true,
            .bandBottom = -(w.safeArea.bottom + 16)};
}

double stripHeightTarget(bool hasStrip, bool toolsBusy, double viewHeight) {
    if (!hasStrip) return 0;
    if (!toolsBusy) return kStripHeight;
    return viewHeight < 700 ? 0 : kStripHeight;
}

double cropZoomScale(double fittedWidth, double fittedHeight, Size2D bounds, double topInset, double frameTop) {
    if (fittedWidth <= 0 || fittedHeight <= 0) return 1;
    const double sw = (bounds.width - 48) / fittedWidth;
    const double half =
        std::max(40.0, std::min(bounds.height / 2 - 70, bounds.height / 2 - (topInset + 30 - frameTop)));
    const double sh = 2 * half / fittedHeight;
    return sw < 1 ? std::min(sh, sw) : std::min(sh, 1.0);
}

Rect2D aspectFit(double aspect, const Rect2D& bounds) {
    // An infinite aspect (a picture of no height) fits nowhere rather than as a line.
    if (!(aspect > 0) || !std::isfinite(aspect) || bounds.width <= 0 || bounds.height <= 0) return {};
    double width = bounds.width;
    double height = width / aspect;
    if (height > bounds.height) {
        height = bounds.height;
        width = height * aspect;
    }
    return {bounds.x + (bounds.width - width) / 2, bounds.y + (bounds.height - height) / 2, width, height};
}

} // namespace tw::editor_layout
