#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/MaskOverlayView.h"

#include "Platform/Dependencies/DependencyValues.h"

#include <QMouseEvent>
#include <QPointer>
#include <QLineF>
#include <QTouchEvent>

#include <algorithm>

namespace tw {

MaskOverlayView::MaskOverlayView(QWidget* parent, std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), hapticsClient(dependency<HapticsClientKey>()), scheduler_(std::move(scheduler)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAutoFillBackground(false);
    hide();
}

bool MaskOverlayView::isBrush() const {
    return activeMask && std::holds_alternative<BrushStrokes>(activeMask->source);
}

bool MaskOverlayView::maskEditable() const { return activeMask && activeMask->isEnabled; }

Point2D MaskOverlayView::local(QPointF viewPoint) const {
    return {viewPoint.x() - mediaRect.x(), viewPoint.y() - mediaRect.y()};
}

std::vector<Point2D> MaskOverlayView::activePoints() const {
    std::vector<Point2D> points;
    for (const Down& down : touchOrder_) points.push_back(local(down.position));
    return points;
}

// --- Peek ------------------------------------------------------------------

bool MaskOverlayView::peekMayStart(QPointF viewPoint) const {
    if (peek_ != Peek::idle || !maskEditable()) return false;
    if (isBrush()) return true;
    if (!controller) return false;
    const auto handle = controller->hitHandle(local(viewPoint));
    return !handle || *handle == MaskHandle::body;
}

void MaskOverlayView::armPeek(const std::vector<Touch>& touches) {
    if (peek_ == Peek::pending && touchOrder_.size() > 1) {
        // A second finger makes it a gesture, not a press.
        peek_ = Peek::idle;
        ++peekGeneration_;
        return;
    }
    if (touches.empty() || touchOrder_.size() != 1 || !peekMayStart(touches.front().position)) return;
    peek_ = Peek::pending;
    peekStart_ = touches.front().position;
    const int generation = ++peekGeneration_;
    scheduler_->schedule(std::chrono::milliseconds(peekMilliseconds), this, [this, generation] {
        if (peek_ == Peek::pending && generation == peekGeneration_) beginPeek();
    });
}

void MaskOverlayView::beginPeek() {
    peek_ = Peek::began;
    if (onPeekChanged) onPeekChanged(true);
    // The press takes over: the view's touches are cancelled.
    std::vector<Touch> cancelled;
    for (const Down& down : touchOrder_) cancelled.push_back({down.id, down.position});
    touchesCancelled(cancelled);
}

void MaskOverlayView::endPeek() {
    const bool began = peek_ == Peek::began;
    peek_ = Peek::idle;
    ++peekGeneration_;
    if (began && onPeekChanged) onPeekChanged(false);
}

void MaskOverlayView::cancelPeek() {
    if (peek_ != Peek::idle) endPeek();
}

// --- Touches ---------------------------------------------------------------

void MaskOverlayView::touchesBegan(const std::vector<Touch>& touches) {
    if (!maskEditable() || touches.empty()) return;
    cancelPeek();
    for (const Touch& touch : touches) {
        const bool known = std::ranges::any_of(touchOrder_, [&](const Down& d) { return d.id == touch.id; });
        if (!known) touchOrder_.push_back({touch.id, touch.position});
    }
    armPeek(touches);
    if (isBrush()) {
        if (isPainting && stroke.empty()) {
            stroke.push_back(touches.front().position - mediaRect.topLeft());
            if (onEditingChanged) onEditingChanged(true);
            update();
        }
        return;
    }
    if (!controller) return;
    const std::vector<Point2D> points = activePoints();
    if (controller->isIdle()) {
        const auto handle = controller->beginGesture(points);
        if (!handle && points.size() < 2) return;
        if (handle && *handle != MaskHandle::body && hapticsClient.generateFeedback)
            hapticsClient.generateFeedback(ImpactFeedbackStyle::light);
        if (onEditingChanged) onEditingChanged(true);
    } else {
        controller->updateGesture(points);
    }
    update();
}

void MaskOverlayView::touchesMoved(const std::vector<Touch>& touches) {
    if (!activeMask || touches.empty()) return;
    for (const Touch& touch : touches)
        for (Down& down : touchOrder_)
            if (down.id == touch.id) down.position = touch.position;
    if (peek_ == Peek::pending && touches.front().id == touchOrder_.front().id &&
        QLineF(peekStart_, touches.front().position).length() > peekAllowableMovement) {
        peek_ = Peek::idle;
        ++peekGeneration_;
    }
    if (isBrush()) {
        if (isPainting && !stroke.empty()) {
            stroke.push_back(touches.front().position - mediaRect.topLeft());
            update();
        }
        return;
    }
    if (!controller || controller->isIdle()) return;
    controller->updateGesture(activePoints());
    update();
    if (onGeometryChanged) onGeometryChanged(activeMask->id, controller->geometry, controller->feather);
}

void MaskOverlayView::touchesEnded(const std::vector<Touch>& touches) {
    for (const Touch& touch : touches)
        std::erase_if(touchOrder_, [&](const Down& d) { return d.id == touch.id; });
    if (touchOrder_.empty() && peek_ != Peek::idle) endPeek();
    finish();
}

void MaskOverlayView::touchesCancelled(const std::vector<Touch>& touches) {
    for (const Touch& touch : touches)
        std::erase_if(touchOrder_, [&](const Down& d) { return d.id == touch.id; });
    if (peek_ == Peek::began && isBrush() && !stroke.empty()) {
        // The peek took the press: the stroke it interrupted is not kept.
        stroke.clear();
        update();
        if (onEditingChanged) onEditingChanged(false);
        return;
    }
    finish();
}

void MaskOverlayView::finish() {
    if (!activeMask) return;
    if (isBrush()) {
        if (!isPainting || stroke.empty()) return;
        const double width = std::max(mediaRect.width(), 1.0);
        const double height = std::max(mediaRect.height(), 1.0);
        std::vector<Float2> uv;
        uv.reserve(stroke.size());
        for (const QPointF& p : stroke) uv.push_back({float(p.x() / width), float(p.y() / height)});
        stroke.clear();
        update();
        if (onStrokeDrawn) onStrokeDrawn(std::move(uv), float(mediaRect.width() / std::max(mediaRect.height(), 1.0)));
        if (onEditingChanged) onEditingChanged(false);
        return;
    }
    if (!controller || controller->isIdle()) return;
    if (!touchOrder_.empty()) {
        controller->updateGesture(activePoints());
    } else {
        controller->endGesture();
        if (onGeometryChanged) onGeometryChanged(activeMask->id, controller->geometry, controller->feather);
        if (onEditingChanged) onEditingChanged(false);
    }
    update();
}

// --- Events ----------------------------------------------------------------

void MaskOverlayView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    mouseDown_ = true;
    touchesBegan({{0, event->position()}});
}

void MaskOverlayView::mouseMoveEvent(QMouseEvent* event) {
    if (mouseDown_) touchesMoved({{0, event->position()}});
}

void MaskOverlayView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !mouseDown_) return;
    mouseDown_ = false;
    touchesEnded({{0, event->position()}});
}

bool MaskOverlayView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto* touch = static_cast<QTouchEvent*>(event);
        std::vector<Touch> pressed, moved, released;
        for (const QEventPoint& point : touch->points()) {
            // Touch ids are offset so they never meet the mouse's id.
            const Touch t{point.id() + 1, point.position()};
            if (point.state() == QEventPoint::Pressed) pressed.push_back(t);
            else if (point.state() == QEventPoint::Released) released.push_back(t);
            else if (point.state() == QEventPoint::Updated) moved.push_back(t);
        }
        if (event->type() == QEvent::TouchCancel) {
            std::vector<Touch> all;
            for (const Down& d : touchOrder_) all.push_back({d.id, d.position});
            touchesCancelled(all);
        } else {
            if (!pressed.empty()) touchesBegan(pressed);
            if (!moved.empty()) touchesMoved(moved);
            if (!released.empty()) touchesEnded(released);
        }
        event->accept();
        return true;
    }
    default:
        return QWidget::event(event);
    }
}

} // namespace tw
