/*
 * Turns clicks, keys and mouse drags in the video editor into store actions and layout progress.
 * The button handlers send an action and leave the visible change to the state's observers.
 * eventFilter sorts the raw events and passes drags to handleControlsPan as a began, changed,
 * ended sequence, which moves the layout directly while the mouse is down. The fullscreen state
 * itself changes only when the drag ends on the other side, so during a drag the state still names
 * the side it started from.
 */
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/VideoFilterViewController.h"

#include "Features/TabBar/ProjectsTab/ExportOptions/View/ProExportOptionsView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/MaskOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/FullscreenDragGate.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/VideoEditorControlsMath.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/ZoomingScrollView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/StabilizationScanView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/VideoEditorNotices.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/VideoPlayerView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SavePresetPromptViewController.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SavePresetViewController.h"
#include "UI/LogConversionNotice.h"
#include "UI/Tween.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tw {

namespace va = video_action;

namespace {

// How far the mouse moves on zoomed content before its direction decides between panning and the fullscreen drag.
constexpr double kDragDecisionDistance = 4;

} // namespace

void VideoFilterViewController::backButtonTapped() { store_.send(va::popToBack{}); }

void VideoFilterViewController::saveButtonTapped() { store_.send(va::saveButtonTapped{}); }

void VideoFilterViewController::playButtonTapped() {
    lightImpact();
    store_.send(va::playButtonTapped{});
}

void VideoFilterViewController::savePresetButtonTapped() {
    lightImpact();
    sendPanel(PanelActions::savePresetButtonTapped{});
}

// While trimming the control is the checkmark that ends trimming.
void VideoFilterViewController::fullscreenButtonTapped() {
    lightImpact();
    if (panel().isTrimming()) {
        sendPanel(PanelActions::exitTrim{});
        return;
    }
    store_.send(va::fullScreenButtonTapped{});
}

// Each of the three may be missing or merely hidden; neither counts as shown.
bool VideoFilterViewController::showsSheet() const {
    const auto shown = [](const QWidget* w) { return w && w->isVisible(); };
    return shown(notices_->savePresetPrompt()) || shown(savePresetSheet_) || shown(exportCard_);
}

// Returns whether the key was used. It declines while a sheet, popup or modal is open, or when the
// play button is hidden or disabled, so the keyboard can do no more than a click could.
bool VideoFilterViewController::playOrPauseFromKeyboard() {
    if (showsSheet() || QApplication::activePopupWidget() || QApplication::activeModalWidget()) return false;
    if (!playPauseButton_->isVisibleTo(window()) || !playPauseButton_->isEnabled()) return false;
    // A sheet of the screens around the editor (the batch export) covers the picture.
    const QWidget* top = window();
    // Asks the window what lies at the centre of the picture. Anything outside this editor found
    // there means the picture is covered.
    const QWidget* hit = top->childAt(scrollView_->mapTo(top, scrollView_->rect().center()));
    if (hit && hit != this && !isAncestorOf(hit)) return false;
    playButtonTapped();
    return true;
}

// Newest on top: the prompt covers the window, the sheet the editor, the card its panel.
bool VideoFilterViewController::closeTopmostOnEscape() {
    if (auto* prompt = dynamic_cast<SavePresetPromptViewController*>(notices_->savePresetPrompt());
        prompt && prompt->isVisible()) {
        prompt->skipTapped();
        return true;
    }
    if (savePresetSheet_ && savePresetSheet_->isVisible()) {
        savePresetSheet_->closeButtonTapped();
        return true;
    }
    if (exportCard_ && exportCard_->isVisible()) {
        exportCard_->beginDismiss();
        return true;
    }
    if (state().isPlayerFullScreen()) {
        store_.send(va::fullScreenButtonTapped{});
        return true;
    }
    return false;
}

void VideoFilterViewController::handleLongPress(bool pressing) { store_.send(va::updateImageToPresent{pressing}); }

// Zoomed in, a double-click goes back to 1. Otherwise it zooms to an area half the view's size
// around the point: in an 800 by 600 view a click at (500, 300) picks the 400 by 300 rectangle
// starting at (300, 150), which is a zoom of 2.
void VideoFilterViewController::handleDoubleTap(QPointF at) {
    if (scrollView_->zoomScale() > 1) {
        scrollView_->setZoomScale(1);
        centerScrollContent();
        return;
    }
    const double w = scrollView_->width() / 2.0;
    const double h = scrollView_->height() / 2.0;
    scrollView_->zoomToRect(QRectF(at.x() - w / 2, at.y() - h / 2, w, h));
}

void VideoFilterViewController::handleControlsPan(PanPhase phase, double translationY, double velocityY) {
    if (panel().isTrimming()) return;
    const auto g = geometry();
    // A full drag covers the height of what fullscreen hides: the panel and the batch strip.
    const double span = g.panelHeight() + stripHeight_;
    const double base = state().isPlayerFullScreen() ? 1 : 0;
    const double travel = translationY - initialPanY_;
    switch (phase) {
    case PanPhase::began:
        initialPanY_ = translationY;
        // An animation still running would fight the drag over the layout.
        stopLayoutAnimation();
        return;
    case PanPhase::changed:
        applyLayout(std::clamp(FullscreenDrag::progress(base, travel, span), 0.0, 1.0));
        return;
    case PanPhase::ended:
    case PanPhase::cancelled: {
        const bool toFullscreen = FullscreenDrag::targetsFullscreen(base, travel, span, velocityY);
        // Let go on the side it came from, the layout settles back and no action is sent.
        // Otherwise the action flips the state, and fullscreenChanged animates the rest of the
        // way.
        if (toFullscreen == (base == 1)) {
            settleLayout(base, 0.3);
            return;
        }
        lightImpact();
        store_.send(va::fullScreenButtonTapped{});
        return;
    }
    }
}

bool VideoFilterViewController::isZoomedIn() const { return scrollMetrics().isScrollable(); }

VideoScrollMetrics VideoFilterViewController::scrollMetrics() const {
    const QSizeF content = scrollView_->contentSize();
    const QMarginsF inset = scrollView_->contentInset();
    return {content.width(),  content.height(),  double(scrollView_->width()), double(scrollView_->height()),
            inset.top(),      inset.bottom(),    scrollView_->contentOffset().y()};
}

// The order of the tests is part of the behaviour: resize and Space first, then the long press,
// double-click and drag. Returning true keeps the event from the watched view; false lets it
// through.
bool VideoFilterViewController::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (watched == playerContainerView_ && type == QEvent::Resize) {
        for (QWidget* child : {static_cast<QWidget*>(playerView_), static_cast<QWidget*>(stabilizationScanView_),
                               longPressOverlay_})
            child->setGeometry(playerContainerView_->rect());
        return false;
    }
    if (watched == scrollView_ && type == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Space with Shift, Ctrl or another modifier is left alone; the keypad flag does not count
        // as one.
        if (key->key() != Qt::Key_Space || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        // Held down, Space plays or pauses once.
        return key->isAutoRepeat() || playOrPauseFromKeyboard();
    }
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!mouse) return QWidget::eventFilter(watched, event);
    // A click on the picture, or on the mask drawn over it, gives the picture the keyboard.
    if (type == QEvent::MouseButtonPress && (watched == maskOverlayView_ || watched == longPressOverlay_))
        scrollView_->setFocus(Qt::MouseFocusReason);
    if (watched == longPressOverlay_) {
        if (longPressEnabled_ && type == QEvent::MouseButtonPress) handleLongPress(true);
        if (longPressEnabled_ && type == QEvent::MouseButtonRelease) handleLongPress(false);
        return false;
    }
    const bool isScroll = watched == scrollView_;
    // The mask overlay lies over the picture, yet double-click zoom stays on with a mask.
    const bool overPicture = isScroll || watched == maskOverlayView_;
    if (overPicture && type == QEvent::MouseButtonDblClick) {
        // The event may come from the scroll view or the mask overlay, which have different
        // origins, so the point is taken from global coordinates.
        if (doubleTapEnabled_) handleDoubleTap(playerContainerView_->mapFromGlobal(mouse->globalPosition()));
        return true;
    }
    if (watched == maskOverlayView_) return false;
    if (isScroll && !fullscreenPanEnabled_) return false;
    if (!isScroll && watched != fullscreenDragArea_) return false;
    auto& drag = isScroll ? scrollDrag_ : areaDrag_;
    const QPointF at = mouse->globalPosition();
    const auto now = options_.scheduler->now();
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        // Zoomed in, the scroll view pans the content unless the first
        // movement starts the fullscreen drag from the content's edge.
        if (isScroll && isZoomedIn()) {
            drag = MouseDrag{at, at, now, 0, false, true};
            return false;
        }
        drag = MouseDrag{at, at, now, 0, false};
        handleControlsPan(PanPhase::began, 0, 0);
        return isScroll;
    }
    if (!drag) return false;
    if (type == QEvent::MouseMove && drag->undecided) {
        const QPointF moved = at - drag->pressedAt;
        // A move of (3, 2) is about 3.6 long and waits; (3, 3) is about 4.2 and decides.
        if (std::hypot(moved.x(), moved.y()) < kDragDecisionDistance) return false;
        if (!shouldBeginFullscreenDrag(1, scrollMetrics(), moved.x(), moved.y())) {
            drag.reset();
            return false;
        }
        // The scroll view has seen the press and may be panning, so its pan is cancelled before
        // the fullscreen drag takes over. The same event then goes on below as the first change.
        scrollView_->cancelPan();
        drag->undecided = false;
        handleControlsPan(PanPhase::began, 0, 0);
    }
    if (drag->undecided) {
        if (type == QEvent::MouseButtonRelease) drag.reset();
        return false;
    }
    if (type == QEvent::MouseMove) {
        const double dt = std::chrono::duration<double>(now - drag->lastTime).count();
        // Two events with the same time keep the last velocity instead of dividing by zero.
        if (dt > 0) drag->velocityY = (at.y() - drag->lastAt.y()) / dt;
        drag->lastAt = at;
        drag->lastTime = now;
        drag->moved = true;
        handleControlsPan(PanPhase::changed, at.y() - drag->pressedAt.y(), drag->velocityY);
        return isScroll;
    }
    if (type == QEvent::MouseButtonRelease) {
        // Copied first, since the reset destroys the values the final call needs.
        const MouseDrag ended = *drag;
        drag.reset();
        if (ended.moved) handleControlsPan(PanPhase::ended, at.y() - ended.pressedAt.y(), ended.velocityY);
        return isScroll;
    }
    return false;
}

} // namespace tw
