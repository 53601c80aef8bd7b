#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/StabilizationScanView.h"

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/StabilizationScanImages.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>

namespace tw {

namespace {

constexpr Clock::Duration kTickInterval = std::chrono::nanoseconds(1'000'000'000 / 60);
// The overlay is drawn at no more than twice its point size.
constexpr double kMaximumOverlayScale = 2;

} // namespace

StabilizationScanView::StabilizationScanView(QWidget* parent, std::shared_ptr<MainScheduler> scheduler,
                                             StabilizationScanFeed& feed, bool reduceMotion)
    : QWidget(parent), scheduler_(std::move(scheduler)), feed_(feed), reduceMotion_(reduceMotion),
      tracker_(std::make_unique<StabilizationScanTracker>()),
      dotQueue_(std::make_unique<SerialWorkQueue>(dotQueueLabel)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

StabilizationScanView::~StabilizationScanView() {
    // Waits for a running batch; its results, posted to this object, are
    // dropped with it.
    dotQueue_.reset();
}

double StabilizationScanView::now() const { return std::chrono::duration<double>(scheduler_->now()).count(); }

void StabilizationScanView::setScanning(bool scanning) {
    if (!scanning) {
        ticking_ = false;
        ++tickGeneration_;
        return;
    }
    if (ticking_) return;
    pacer_.reset(now());
    ++scanSerial_;
    frameImage_ = {};
    overlayImage_ = {};
    dim_ = 0;
    update();
    // Behind any batch in flight, which finishes on the old field first.
    dotQueue_->async([tracker = tracker_.get()] { tracker->reset(); });
    ticking_ = true;
    scheduleTick(++tickGeneration_);
}

double StabilizationScanView::beginFinish() { return pacer_.beginFinish(now(), reduceMotion_); }

void StabilizationScanView::setOpacity(double opacity) {
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == opacity_) return;
    opacity_ = opacity;
    update();
}

void StabilizationScanView::scheduleTick(unsigned generation) {
    scheduler_->schedule(kTickInterval, this, [this, generation] {
        if (!ticking_ || generation != tickGeneration_) return;
        frameTick();
        scheduleTick(generation);
    });
}

void StabilizationScanView::frameTick() {
    const double at = now();
    if (pacer_.isFinishing()) {
        tickFinish(at);
        return;
    }
    if (pacer_.present(at)) showCurrent();
    if (!dotsBusy_) takeFrames();
}

void StabilizationScanView::showCurrent() {
    const StabilizationScanEntry& entry = *pacer_.current();
    frameImage_ = entry.picture ? scanFrameImage(*entry.picture) : QImage();
    // Without motion only the dimmed frames are replayed.
    overlayImage_ = reduceMotion_ ? QImage() : renderScanOverlay(entry.drawing, overlayPixelSize(), 0, 1);
    dim_ = pacer_.dim();
    update();
}

void StabilizationScanView::tickFinish(double at) {
    const auto& entry = pacer_.current();
    const auto look = pacer_.finishLook(at);
    if (!entry || !look) return;
    overlayImage_ = renderScanOverlay(entry->drawing, overlayPixelSize(), look->glow, look->fade);
    dim_ = StabilizationScanPacer::maximumDim * look->fade;
    update();
}

void StabilizationScanView::takeFrames() {
    StabilizationScanFeed::Drained drained = feed_.drain();
    if (drained.frames.empty()) return;
    dotsBusy_ = true;
    const int lag = pacer_.lag();
    const std::uint64_t serial = scanSerial_;
    dotQueue_->async([this, tracker = tracker_.get(), frames = std::move(drained.frames), lag, serial] {
        for (const StabilizationScanFrame& frame : frames) {
            std::vector<StabilizationScanEntry> ready = tracker->add(frame, lag);
            if (ready.empty()) continue;
            QMetaObject::invokeMethod(
                this,
                [this, ready = std::move(ready), serial]() mutable {
                    if (serial == scanSerial_) pacer_.enqueue(std::move(ready), now());
                },
                Qt::QueuedConnection);
        }
        const std::int64_t index = frames.back().frameIndex, count = frames.back().frameCount;
        QMetaObject::invokeMethod(
            this,
            [this, index, count, serial] {
                if (serial == scanSerial_) pacer_.batchDone(index, count);
                dotsBusy_ = false;
            },
            Qt::QueuedConnection);
    });
}

void StabilizationScanView::settleDots() {
    std::promise<void> done;
    dotQueue_->async([&done] { done.set_value(); });
    done.get_future().wait();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

QRectF StabilizationScanView::pictureRect() const {
    const MediaSize frame = pacer_.frameSize();
    const QRectF bounds = rect();
    if (frame.width <= 0 || frame.height <= 0 || bounds.isEmpty()) return bounds;
    const double scale = std::min(bounds.width() / frame.width, bounds.height() / frame.height);
    const QSizeF fitted(frame.width * scale, frame.height * scale);
    return {bounds.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted};
}

QSize StabilizationScanView::overlayPixelSize() const {
    const QWindow* shown = window() ? window()->windowHandle() : nullptr;
    const double scale = shown ? std::min(devicePixelRatioF(), kMaximumOverlayScale) : kMaximumOverlayScale;
    const QRectF area = pictureRect();
    return {static_cast<int>(std::lround(scale * area.width())), static_cast<int>(std::lround(scale * area.height()))};
}

void StabilizationScanView::paintEvent(QPaintEvent*) {
    if (opacity_ <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(opacity_);
    const QRectF area = pictureRect();
    if (!frameImage_.isNull()) painter.drawImage(area, frameImage_);
    if (dim_ > 0) {
        painter.setOpacity(opacity_ * dim_);
        painter.fillRect(area, Qt::black);
        painter.setOpacity(opacity_);
    }
    if (!overlayImage_.isNull()) painter.drawImage(area, overlayImage_);
}

} // namespace tw
