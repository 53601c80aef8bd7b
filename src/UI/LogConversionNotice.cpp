/*
 * Animates a capsule through a chain of frames, each tween's end starting the next. When the third
 * frame begins, two more tweens start beside the chain: one brings the text in, the other later
 * fades text and capsule together and ends by deleting the notice. The capsule is painted from
 * glass_ and glassOpacity_, which the tweens update; the text is a child label with its own
 * opacity effect.
 */
#include "UI/LogConversionNotice.h"

#include <QAccessible>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>

#include <chrono>
#include <cmath>

namespace tw {

namespace {

using namespace std::chrono_literals;

Clock::Duration seconds(double s) {
    return std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(s));
}

QRectF lerp(const QRectF& a, const QRectF& b, double t) {
    return {a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t, a.width() + (b.width() - a.width()) * t,
            a.height() + (b.height() - a.height()) * t};
}

} // namespace

// The notice has no parent until it is shown, and its label starts fully transparent so that no
// text appears before the capsule is wide enough.
LogConversionNotice::LogConversionNotice(const QString& text, const PlatformTraits& traits,
                                         std::shared_ptr<MainScheduler> scheduler)
    : traits_(traits), scheduler_(std::move(scheduler)), label_(new QLabel(text, this)),
      labelOpacity_(new QGraphicsOpacityEffect(this)), glassTween_(new Tween(this, scheduler_)),
      labelTween_(new Tween(this, scheduler_)), fadeTween_(new Tween(this, scheduler_)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = label_->font();
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    label_->setFont(font);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label_->setPalette(palette);
    label_->setAlignment(Qt::AlignCenter);
    labelOpacity_->setOpacity(0);
    label_->setGraphicsEffect(labelOpacity_);
    // Gives the alert raised on showing its text for screen readers.
    setAccessibleName(text);
    QWidget::hide();
}

double LogConversionNotice::labelOpacity() const { return labelOpacity_->opacity(); }

// Changing the parent hides a widget, so the base class's show has to come after it. Geometry is
// taken from the host once, here; a host resized later does not move the notice.
void LogConversionNotice::show(QWidget* host, double y) {
    setParent(host);
    setGeometry(host->rect());
    const double midX = host->width() / 2.0;
    const double top = std::max(13.0, host->contentsMargins().top() * 0.5);
    // Text width plus 12 on each side, kept 16 clear of the host's edges: a 100-wide label in a
    // 400-wide host gives 124, and at most 368.
    const double w = std::min<double>(std::ceil(label_->sizeHint().width()) + 24, host->width() - 32);
    label_->setGeometry(QRectF(midX - w / 2, y - 14, w, 28).toRect());
    glass_ = QRectF(midX - 48, top - 13, 96, 26);
    const double m = (top + y) / 2 + 4;
    // The frames drop and stretch, land at y, widen 12 past the final width, then settle. For w =
    // 124 the last two are 136 and 124 wide.
    stages_ = {
        {0.19, AnimationCurve::easeIn, QRectF(midX - 27, m - 23, 54, 46)},
        {0.13, AnimationCurve::easeOut, QRectF(midX - 20, y - 15, 40, 30)},
        {0.15, AnimationCurve::easeOut, QRectF(midX - (w + 12) / 2, y - 13, w + 12, 26)},
        {0.12, AnimationCurve::easeInOut, QRectF(midX - w / 2, y - 14, w, 28)},
    };
    QWidget::show();
    raise();
    QAccessibleEvent announcement(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&announcement);
    runStage(0);
}

void LogConversionNotice::runStage(std::size_t index) {
    if (index >= stages_.size()) return;
    // The text starts with the widening, 0.32 s in (0.19 + 0.13).
    if (index == 2) revealAndFade();
    // Copied because the tween overwrites glass_ at each step; blending from the live value would
    // compound the movement.
    const QRectF from = glass_;
    const Stage stage = stages_[index];
    glassTween_->start(
        0, 1, seconds(stage.seconds), stage.curve,
        [this, from, stage](double t) {
            glass_ = lerp(from, stage.frame, t);
            update();
        },
        [this, index] { runStage(index + 1); });
}

// Both tweens start now but wait first: the text appears from 0.24 s to 0.40 s, and the fade runs
// from 2.2 s to 2.44 s.
void LogConversionNotice::revealAndFade() {
    labelTween_->start(0, 1, seconds(0.16), AnimationCurve::easeInOut, [this](double v) { labelOpacity_->setOpacity(v); },
                       {}, seconds(0.24));
    fadeTween_->start(
        1, 0, seconds(0.24), AnimationCurve::easeIn,
        [this](double v) {
            // The fade leaves the label alone while it is still appearing, and the minimum means
            // it can only lower the text's opacity, never raise it.
            if (!labelTween_->isRunning()) labelOpacity_->setOpacity(std::min(labelOpacity_->opacity(), v));
            glassOpacity_ = v;
            update();
        },
        [this] { deleteLater(); }, seconds(2.2));
}

void LogConversionNotice::paintEvent(QPaintEvent*) {
    if (glass_.isEmpty() || glassOpacity_ <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = glass_.height() / 2;
    QPainterPath capsule;
    capsule.addRoundedRect(glass_, radius, radius);
    painter.setOpacity(glassOpacity_);
    // Glass: a light translucent fill; the older look: a dark material with a faint rim.
    if (traits_.glassControls) {
        painter.fillPath(capsule, QColor(255, 255, 255, 46));
        painter.setPen(QPen(QColor(255, 255, 255, 70), 1));
    } else {
        painter.fillPath(capsule, QColor(20, 20, 20, 200));
        painter.setPen(QPen(QColor(255, 255, 255, 38), 1));
    }
    painter.drawPath(capsule);
}

} // namespace tw
