/*
 * Animates three layered squares between a fanned and a folded pose while the widget is visible.
 * Showing it starts two things: a chain of scheduler ticks, each of which swaps the target pose,
 * and a frame timer that only repaints. Positions are not stored per frame but worked out from the
 * scheduler's clock whenever they are needed, so painting and the next step agree on where the
 * layers are. Hiding stops both.
 */
#include "UI/StackedRectanglesLoader.h"

#include "UI/AssetImages.h"

#include <QPainter>

#include <chrono>
#include <cmath>
#include <numbers>

namespace tw {

namespace {

// A critically damped spring released at rest from 1 towards 0: the share of
// the distance still to go after t seconds.
double springRemaining(double t, double response) {
    // At or before the start the whole distance remains. After half of `response` about 18% is
    // left, and after all of it about 1.4%, so a move is nearly over when the next tick arrives.
    if (t <= 0) return 1;
    const double omega = 2 * std::numbers::pi / response;
    return (1 + omega * t) * std::exp(-omega * t);
}

struct Shadow {
    double opacity;
    double radius;
};

} // namespace

StackedRectanglesLoader::StackedRectanglesLoader(double size, double animationDuration, std::vector<double> opacities,
                                                 QWidget* parent, std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), size_(size), animationDuration_(animationDuration), opacities_(std::move(opacities)),
      scheduler_(std::move(scheduler)) {
    // Padded with full opacity to at least three values, because painting indexes layers 0 to 2
    // without checking.
    opacities_.resize(std::max<std::size_t>(opacities_.size(), 3), 1.0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    frames_.setInterval(16);
    connect(&frames_, &QTimer::timeout, this, [this] { update(); });
}

// The furthest layer shifts by 7 * 0.07 of the size, and that room is kept on both sides: a size
// of 40 gives 40 + 39.2 = 79.2, rounded up to 80.
QSize StackedRectanglesLoader::sizeHint() const {
    // Room for the fanned layers on every side, so the centred stack never clips.
    const int side = static_cast<int>(std::ceil(size_ + 2 * 7 * size_ * 0.07));
    return {side, side};
}

void StackedRectanglesLoader::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (running_) return;
    running_ = true;
    frames_.start();
    scheduleTick();
}

void StackedRectanglesLoader::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    running_ = false;
    // Makes the tick already scheduled stale. Without this, hiding and quickly showing again would
    // leave two chains running, and the pose would swap too often.
    ++ticks_;
    frames_.stop();
}

void StackedRectanglesLoader::scheduleTick() {
    const unsigned tick = ++ticks_;
    const auto interval = std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(animationDuration_));
    scheduler_->schedule(interval, this, [this, tick] {
        if (tick != ticks_ || !running_) return;
        step();
        scheduleTick();
    });
}

void StackedRectanglesLoader::step() {
    // Must come before stepStart_ and to_ change, as it is computed from them. A move cut short
    // then goes on from where the layers are seen instead of jumping.
    from_ = presentedOffsets();
    stepStart_ = scheduler_->now();
    const double d = size_ * 0.07;
    if (phase_ == 0) {
        to_ = {0, -4 * d, -7 * d};
        phase_ = 1;
    } else {
        to_ = {0, 0, 0};
        phase_ = 0;
    }
    update();
}

// Until the first step from_ equals to_, so the result is the starting pose whatever stepStart_
// holds.
StackedRectanglesLoader::Offsets StackedRectanglesLoader::presentedOffsets() const {
    const double t = std::chrono::duration<double>(scheduler_->now() - stepStart_).count();
    const double remaining = springRemaining(t, animationDuration_);
    Offsets now{};
    for (int i = 0; i < 3; ++i) now[i] = to_[i] + (from_[i] - to_[i]) * remaining;
    return now;
}

void StackedRectanglesLoader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize side(static_cast<int>(std::lround(size_)), static_cast<int>(std::lround(size_)));
    const QPixmap square = assetPixmap("ic_rect", side, QColor(Qt::white), devicePixelRatioF());
    const QPixmap shade = assetPixmap("ic_rect", side, QColor(Qt::black), devicePixelRatioF());
    const QPointF origin = QRectF(rect()).center() - QPointF(size_ / 2, size_ / 2);
    const Offsets offsets = presentedOffsets();
    constexpr std::array<Shadow, 3> shadows{{{0.15, 3}, {0.1, 2}, {0.1, 2}}};
    // Painted from back to front, so layer 0 ends up on top.
    for (int layer = 2; layer >= 0; --layer) {
        const QPointF at = origin + QPointF(offsets[layer], offsets[layer]);
        const double opacity = opacities_[static_cast<std::size_t>(layer)];
        // A soft shadow 2 points below: the shape in black, spread over its radius.
        const Shadow shadow = shadows[static_cast<std::size_t>(layer)];
        // Two passes at half strength, one smaller and one larger than the square, give a soft
        // edge. A radius of 3 draws sides of size - 1.5 and size + 1.5.
        painter.setOpacity(opacity * shadow.opacity / 2);
        for (double spread : {-shadow.radius / 2, shadow.radius / 2})
            painter.drawPixmap(QRectF(at + QPointF(-spread / 2, 2 - spread / 2), QSizeF(size_ + spread, size_ + spread)),
                               shade, shade.rect());
        painter.setOpacity(opacity);
        painter.drawPixmap(QRectF(at, QSizeF(size_, size_)), square, square.rect());
    }
}

} // namespace tw
