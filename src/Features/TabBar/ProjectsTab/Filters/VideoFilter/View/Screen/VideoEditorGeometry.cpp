#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/VideoEditorGeometry.h"

#include <algorithm>

namespace tw {

namespace {

double lerp(double a, double b, double p) { return a + p * (b - a); }

// A rectangle scaled about its centre.
QRectF scaledAboutCentre(const QRectF& rect, double scale) {
    const QPointF centre = rect.center();
    const QSizeF size = rect.size() * scale;
    return {centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()};
}

QRectF centred(QPointF centre, double side) { return {centre.x() - side / 2, centre.y() - side / 2, side, side}; }

} // namespace

EditorWindow VideoEditorGeometry::window() const {
    EditorWindow w;
    w.viewSize = {width, height};
    w.horizontalRegular = regularRegular;
    w.verticalRegular = regularRegular;
    w.windowClass = !isTabletWindow ? 0 : regularRegular ? 1 : 2;
    w.stripHeight = stripHeight;
    // No window on the desktop reports a horizontal division: no reserved regions.
    return w;
}

bool VideoEditorGeometry::isSplit() const { return editor_layout::isRegularLayout(window()); }

double VideoEditorGeometry::panelHeight() const { return editor_layout::defaultPanelHeight(window()); }

VideoEditorGeometry::Insets VideoEditorGeometry::fitted(double available, double reservedBottom, double centre,
                                                        Insets defaults) const {
    constexpr double safeTop = 0;
    if (!hasVideoSize() || available <= 0 || width <= 0 || height <= 0) return defaults;
    const double h = std::min(available * videoSize.height() / videoSize.width(), height - safeTop - reservedBottom);
    if (!(h > 0)) return defaults;
    double top = std::max(centre - h / 2, safeTop);
    top = std::min(top, height - reservedBottom - h);
    return {top, height - top - h};
}

// The picture is fitted above everything reserved at the bottom, the controls
// row included: the scrubber, the trim band and the play button never lie
// over it, whatever the clip's shape.
VideoEditorGeometry::Insets VideoEditorGeometry::regularVideoInsets() const {
    const double controls = controlsHeight();
    if (isSplit()) {
        if (editorInsets.bottom() > editorInsets.top()) {
            const double available = width - splitColumnWidth() - 2 * editorInsets.left();
            return fitted(available, controls, (height - controls) / 2, {0, controls});
        }
        // The safe areas are zero on the desktop: the top keeps the controls row's height too.
        return {controlsRowHeight, controls};
    }
    const double reserved = panelHeight() + stripHeight + controls;
    return fitted(width, reserved, (height - reserved) / 2, {0, reserved});
}

VideoEditorGeometry::Insets VideoEditorGeometry::fullscreenVideoInsets() const {
    if (isSplit() || !hasVideoSize()) return {0, 0};
    return fitted(width, 0, height / 2, {0, 0});
}

double VideoEditorGeometry::normalBottomInset() const {
    return regularRegular ? regularVideoInsets().bottom : panelHeight() + stripHeight + controlsHeight();
}

double VideoEditorGeometry::fullscreenBottomInset() const {
    return regularRegular ? fullscreenVideoInsets().bottom : 0;
}

VideoEditorGeometry::Frames VideoEditorGeometry::frames(double p) const {
    Frames f;
    const double panel = panelHeight();
    const QMarginsF& e = editorInsets;
    const double scrollTop = lerp(videoTopInset(), fullscreenTopInset(), p);
    const double scrollBottom = height - lerp(normalBottomInset(), fullscreenBottomInset(), p);
    const double rowHeight = controlsHeight();
    const double controlsLeft = sideLeft * (1 - p);
    if (isSplit()) {
        const double column = splitColumnWidth();
        const double trailing = lerp(-(column + e.left()), 0, p);
        f.scroll = QRectF(QPointF(e.left() * (1 - p), scrollTop), QPointF(width + trailing, scrollBottom));
        // The column runs from under the strip (the top safe inset is zero here) to the bottom.
        const double panelTop = stripHeight;
        f.panel = QRectF(QPointF(width - column, panelTop), QPointF(width - sideRight - e.right(), height - e.bottom()));
        f.controls = QRectF(controlsLeft, height - rowHeight, width + trailing - controlsLeft, rowHeight);
        f.panelOffset = QPointF(p * column, 0);
    } else {
        const double reserved = panel + stripHeight;
        f.scroll = QRectF(QPointF(e.left() * (1 - p), scrollTop),
                          QPointF(width - (sideRight + e.right()) * (1 - p), scrollBottom));
        f.panel = QRectF(QPointF(e.left(), height - panel), QPointF(width - sideRight * (1 - p) - e.right(),
                                                                   height - e.bottom()));
        const double controlsRight = width + (1 - p) * (e.left() - e.right()) - sideRight * (1 - p);
        f.controls = QRectF(controlsLeft, height - reserved - rowHeight, controlsRight - controlsLeft,
                            rowHeight);
        f.panelOffset = QPointF(0, p * reserved);
        f.controlsOffset = f.panelOffset;
    }
    f.strip = QRectF(f.panel.left(), f.panel.top() - stripHeight, f.panel.width(), stripHeight);
    f.panelAlpha = 1 - p;
    f.controlsAlpha = 1 - 0.3 * p;
    f.historyAlpha = 1 - p;
    f.historyTakesTouches = p < 0.5;
    return f;
}

VideoEditorGeometry::ControlsRow VideoEditorGeometry::controlsRow(QSizeF row, double p, bool isTrimming,
                                                                  bool inSideBar, QSizeF historySize,
                                                                  QSizeF timeLabelSize) {
    ControlsRow r;
    const double w = row.width();
    const double h = row.height();
    const double background = 40 + 20 * p;
    const double button = 32 + 16 * p;
    r.playBackground = QRectF(16, h - 24 - background, background, background);
    const double cy = r.playBackground.center().y();
    r.playButton = centred(r.playBackground.center(), button);
    r.fullscreenBackground = QRectF(w - 16 - background, cy - background / 2, background, background);
    r.fullscreenButton = centred(r.fullscreenBackground.center(), button);
    // The save-preset plate is laid out at 40 points and then scaled, so its
    // neighbours are placed against the unscaled frame.
    const double presetRight = r.fullscreenBackground.left() - 8 - 20 * p;
    const QRectF preset(presetRight - 40, cy - 20, 40, 40);
    r.savePresetBackground = scaledAboutCentre(preset, background / 40);
    const double historyRight = (inSideBar ? r.fullscreenBackground.left() : preset.left()) - 12;
    r.history = QRectF(historyRight - historySize.width(), cy - historySize.height() / 2, historySize.width(),
                       historySize.height());
    const double sliderHeight = isTrimming ? 44 : 24;
    r.slider = QRectF(16, r.playButton.top() - 8 - sliderHeight, std::max(0.0, w - 32), sliderHeight);
    r.trimBand = r.slider.translated(0, -6);
    const QRectF label(r.playBackground.right() + 8, cy - timeLabelSize.height() / 2, timeLabelSize.width(),
                       timeLabelSize.height());
    r.timeLabel = scaledAboutCentre(label, 1 + 0.3 * p).translated(10 * p, 0);
    r.dragArea = QRectF(QPointF(r.playBackground.right(), r.slider.bottom()), QPointF(r.history.left(), h));
    r.backgroundCornerRadius = 20 + 10 * p;
    return r;
}

QSizeF fittedVideoSize(QSizeF video, QSizeF bounds) {
    if (video.height() <= 0) return {};
    const Rect2D fitted =
        editor_layout::aspectFit(video.width() / video.height(), {0, 0, bounds.width(), bounds.height()});
    if (fitted.width <= 0 || fitted.height <= 0) return {};
    return {fitted.width, fitted.height};
}

QMarginsF centringInsets(QSizeF content, QSizeF bounds) {
    const double horizontal = std::max(0.0, (bounds.width() - content.width()) / 2);
    const double vertical = std::max(0.0, (bounds.height() - content.height()) / 2);
    return {horizontal, vertical, horizontal, vertical};
}

} // namespace tw
