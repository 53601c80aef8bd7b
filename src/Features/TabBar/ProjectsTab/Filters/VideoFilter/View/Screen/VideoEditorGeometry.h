#pragma once

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/EditorLayout.h"

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace tw {

// Where the video editor puts its views for a window size and a fullscreen
// progress p (0 normal, 1 fullscreen). Two arrangements: stacked (video,
// controls row, batch strip, panel from top to bottom) and split (the panel a
// column on the right, video and controls on the left). Everything here is a
// function of the inputs, so the screen re-runs it on every layout pass and
// every step of a fullscreen drag or animation.
struct VideoEditorGeometry {
    static constexpr double splitPanelWidth = 340;
    static constexpr double controlsRowHeight = 100;
    static constexpr double trimmingControlsRowHeight = 126;
    static constexpr double batchStripHeight = 56;
    // Below this height a tablet window's export card reaches up beside the video.
    static constexpr double shortWindowHeight = 760;

    struct Insets {
        double top = 0;
        double bottom = 0;
        friend bool operator==(const Insets&, const Insets&) = default;
    };

    // What the screen is laid out for.
    double width = 0;
    double height = 0;
    bool regularRegular = false; // both size classes regular
    bool isTabletWindow = false; // the window layout class is not the phone's
    bool isTrimming = false;
    double stripHeight = 0;
    // The editor side insets (left, top, right, bottom); zero without a side bar.
    QMarginsF editorInsets;
    double sideLeft = 0;
    double sideRight = 0;
    // The picture's natural size; missing while either side is 0 or less.
    QSizeF videoSize;

    bool isSplit() const;
    bool hasVideoSize() const { return videoSize.width() > 0 && videoSize.height() > 0; }
    // The controls row: taller while trimming, for the band.
    double controlsHeight() const { return isTrimming ? trimmingControlsRowHeight : controlsRowHeight; }
    double panelHeight() const;
    Insets regularVideoInsets() const;
    Insets fullscreenVideoInsets() const;
    double normalBottomInset() const;
    double fullscreenBottomInset() const;
    double videoTopInset() const { return regularRegular ? regularVideoInsets().top : 0; }
    double fullscreenTopInset() const { return regularRegular ? fullscreenVideoInsets().top : 0; }
    // The split arrangement's panel column: 340 plus the right side inset.
    double splitColumnWidth() const { return splitPanelWidth + sideRight; }

    // Frames in the root view's coordinates, before the transforms.
    struct Frames {
        QRectF scroll;
        QRectF controls;
        QRectF panel;
        QRectF strip;
        // The panel and strip move by this while fullscreen hides them; the
        // controls row by `controlsOffset`.
        QPointF panelOffset;
        QPointF controlsOffset;
        double panelAlpha = 1;
        double controlsAlpha = 1;
        double historyAlpha = 1;
        bool historyTakesTouches = true;
    };
    Frames frames(double p) const;

    // The controls row's children, in the row's coordinates.
    struct ControlsRow {
        QRectF slider;
        QRectF trimBand;
        QRectF playBackground;
        QRectF playButton;
        QRectF fullscreenBackground;
        QRectF fullscreenButton;
        QRectF savePresetBackground;
        QRectF history;
        QRectF timeLabel;
        QRectF dragArea;
        double backgroundCornerRadius = 20;
    };
    // `historySize` and `timeLabelSize` are the views' natural sizes; in the
    // side bar the history controls sit next to the fullscreen control.
    static ControlsRow controlsRow(QSizeF row, double p, bool isTrimming, bool inSideBar, QSizeF historySize,
                                   QSizeF timeLabelSize);

private:
    // The window as the photo editor's layout rules see it, which share the panel's sizes.
    EditorWindow window() const;
    // The fit of the video between `top` (the top safe inset) and a reserved
    // bottom, around a centre line; `defaults` when there is nothing to fit.
    Insets fitted(double available, double reservedBottom, double centre, Insets defaults) const;
};

// The video fitted inside `bounds` (the scroll view's size), by the editors' one fit.
QSizeF fittedVideoSize(QSizeF video, QSizeF bounds);
// The content insets that centre `content` inside `bounds`.
QMarginsF centringInsets(QSizeF content, QSizeF bounds);

} // namespace tw
