#include "Features/TabBar/ProjectsTab/PanelView/View/Color/HSLBandButton.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/Color/HSLBandSwatch.h"
#include "UI/KitColors.h"
#include "UI/Tween.h"

#include <QPainter>

namespace tw {

HSLBandButton::HSLBandButton(HSLBand band, QWidget* parent, std::shared_ptr<MainScheduler> scheduler)
    : QAbstractButton(parent), band_(band), scheduler_(std::move(scheduler)) {
    setFixedHeight(buttonHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QString::fromUtf8(rawValue(band).data(), static_cast<qsizetype>(rawValue(band).size())));
    scaleTween_ = new Tween(this, scheduler_);
    ringTween_ = new Tween(this, scheduler_);
    connect(this, &QAbstractButton::pressed, this, [this] { animateScale(pressedScale); });
    connect(this, &QAbstractButton::released, this, [this] { animateScale(1); });
}

QColor HSLBandButton::swatchColor() const {
    QColor color = qColor(HSLBandSwatch::color(band_));
    color.setAlphaF(static_cast<float>(HSLBandSwatch::swatchOpacity));
    return color;
}

QColor HSLBandButton::ringColor() const {
    QColor color = qColor(HSLBandSwatch::color(band_));
    color.setAlphaF(static_cast<float>(ringOpacity_));
    return color;
}

void HSLBandButton::setRingShown(bool shown, bool animated) {
    const double target = shown ? 1 : 0;
    if (!animated) {
        ringTween_->stop();
        ringOpacity_ = target;
        update();
        return;
    }
    ringTween_->start(ringOpacity_, target, ringDuration, AnimationCurve::easeInOut, [this](double opacity) {
        ringOpacity_ = opacity;
        update();
    });
}

void HSLBandButton::setIndicatorShown(bool shown) {
    indicatorAlpha_ = shown ? 1 : 0;
    update();
}

void HSLBandButton::animateScale(double to) {
    scaleTween_->start(scale_, to, pressDuration, AnimationCurve::easeOut, [this](double scale) {
        scale_ = scale;
        update();
    });
}

void HSLBandButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, buttonHeight / 2.0);
    painter.scale(scale_, scale_);
    const QRectF disc(-swatchSize / 2, -swatchSize / 2, swatchSize, swatchSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(swatchColor());
    painter.drawEllipse(disc);
    if (ringOpacity_ > 0) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ringColor(), ringWidth));
        const double inset = ringWidth / 2;
        painter.drawEllipse(disc.adjusted(inset, inset, -inset, -inset));
    }
    if (indicatorAlpha_ > 0) {
        QColor dot(Qt::white);
        dot.setAlphaF(static_cast<float>(0.45 * indicatorAlpha_));
        painter.setPen(Qt::NoPen);
        painter.setBrush(dot);
        const double bottom = buttonHeight / 2.0 - indicatorBottomInset;
        painter.drawEllipse(QRectF(-indicatorSize / 2, bottom - indicatorSize, indicatorSize, indicatorSize));
    }
}

} // namespace tw
