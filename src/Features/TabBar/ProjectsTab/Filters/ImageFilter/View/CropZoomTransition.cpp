#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropZoomTransition.h"

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropZoomTiming.h"

#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include <utility>

namespace tw {

namespace {

QTransform interpolated(const QTransform& to, double t) {
    return QTransform(1 + (to.m11() - 1) * t, to.m12() * t, to.m21() * t, 1 + (to.m22() - 1) * t, to.dx() * t,
                      to.dy() * t);
}

void setOpacity(QWidget* widget, double opacity) {
    if (!widget) return;
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

double monotonicSeconds() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

} // namespace

ZoomingSnapshotView::ZoomingSnapshotView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ZoomingSnapshotView::setSnapshot(QPixmap snapshot) {
    snapshot_ = std::move(snapshot);
    update();
}

void ZoomingSnapshotView::setZoomTransform(const QTransform& transform) {
    transform_ = transform;
    update();
}

void ZoomingSnapshotView::paintEvent(QPaintEvent*) {
    if (snapshot_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = rect().center();
    painter.translate(centre);
    painter.setTransform(transform_, true);
    painter.translate(-centre);
    painter.drawPixmap(rect(), snapshot_);
}

CropZoomTransition::CropZoomTransition(QWidget* view, QWidget* surroundings, QWidget* boxLines, bool keepsBoxLines,
                                       QTransform finalTransform, MediaTime mediaTime)
    : view_(view), zooming_(new ZoomingSnapshotView(view)), surroundings_(surroundings),
      boxLines_(boxLines), keepsBoxLines_(keepsBoxLines), finalTransform_(finalTransform),
      mediaTime_(mediaTime ? std::move(mediaTime) : MediaTime(monotonicSeconds)) {}

CropZoomTransition::~CropZoomTransition() = default;

double CropZoomTransition::now() const { return mediaTime_(); }

void CropZoomTransition::start(std::function<void()> completion) {
    pendingCompletion_ = std::move(completion);
    waitStart_ = now();
    delete frameTimer_;
    frameTimer_ = new QTimer(this);
    frameTimer_->setInterval(16);
    QObject::connect(frameTimer_, &QTimer::timeout, this, [this] { tick(now()); });
    frameTimer_->start();
}

void CropZoomTransition::tick(double timestamp) {
    if (!frameTimer_) return;
    if (!crop_zoom::shouldBegin(lastFrame_, timestamp, now(), waitStart_)) {
        lastFrame_ = timestamp;
        return;
    }
    frameTimer_->stop();
    frameTimer_->deleteLater();
    frameTimer_ = nullptr;
    begin();
    lastFrame_ = timestamp;
}

void CropZoomTransition::begin() {
    std::function<void()> completion = std::exchange(pendingCompletion_, {});
    zoom_ = new QVariantAnimation(this);
    zoom_->setDuration(crop_zoom::kZoomMilliseconds);
    zoom_->setStartValue(0.0);
    zoom_->setEndValue(1.0);
    // A critically damped spring with no initial speed settles like a cubic ease-out.
    zoom_->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(zoom_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double t = value.toDouble();
        if (zooming_) zooming_->setZoomTransform(interpolated(finalTransform_, t));
        setOpacity(surroundings_, 1 - t);
    });
    QObject::connect(zoom_, &QVariantAnimation::finished, this, [this, completion] {
        if (zooming_) zooming_->setZoomTransform(finalTransform_);
        setOpacity(surroundings_, 0);
        isAnimating_ = false;
        if (completion) completion();
    });
    if (!keepsBoxLines_) {
        boxFade_ = new QVariantAnimation(this);
        boxFade_->setDuration(crop_zoom::kBoxLinesFadeMilliseconds);
        boxFade_->setStartValue(1.0);
        boxFade_->setEndValue(0.0);
        boxFade_->setEasingCurve(QEasingCurve::OutQuad);
        QObject::connect(boxFade_, &QVariantAnimation::valueChanged, this,
                         [this](const QVariant& value) { setOpacity(boxLines_, value.toDouble()); });
        boxFade_->start();
    }
    zoom_->start();
}

void CropZoomTransition::fadeOut(const std::function<void()>& then) {
    if (view_) setOpacity(view_, 0);
    if (then) then();
}

void CropZoomTransition::remove(const std::function<void()>& then) {
    if (view_) {
        view_->hide();
        view_->deleteLater();
    }
    if (then) then();
}

} // namespace tw
