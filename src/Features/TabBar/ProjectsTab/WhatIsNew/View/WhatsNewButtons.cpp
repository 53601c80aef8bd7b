#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewButtons.h"

#include "Platform/Foundation/Localizer.h"
#include "UI/Core/AssetColor.h"
#include "UI/KitColors.h"
#include "UI/Typeface.h"

#include <QPainter>
#include <QPainterPath>

namespace tw {

namespace {

QColor white(double alpha) {
    QColor c = Qt::white;
    c.setAlphaF(alpha);
    return c;
}

} // namespace

WhatsNewPrimaryButton::WhatsNewPrimaryButton(const QString& text, QWidget* parent,
                                             std::shared_ptr<MainScheduler> scheduler)
    : QAbstractButton(parent), tween_(new Tween(this, std::move(scheduler))) {
    setText(text);
    setFont(fontNamed("ClashDisplay-SemiBold", 17));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(buttonHeight);
    auto animate = [this](double to) {
        tween_->start(scale_, to, std::chrono::milliseconds(120), AnimationCurve::easeOut, [this](double v) {
            scale_ = v;
            update();
        });
    };
    connect(this, &QAbstractButton::pressed, this, [animate] { animate(pressedScale); });
    connect(this, &QAbstractButton::released, this, [animate] { animate(1.0); });
}

void WhatsNewPrimaryButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(scale_, scale_);
    painter.translate(-width() / 2.0, -height() / 2.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(assetColor(AssetColor::main));
    painter.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
    painter.setPen(colorFromHexText("#1C1C1E"));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

WhatsNewCloseButton::WhatsNewCloseButton(QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(targetSize, targetSize);
    setAccessibleName(QString::fromStdString(localized("batch.export.close")));
    setCursor(Qt::PointingHandCursor);
}

bool WhatsNewCloseButton::hitButton(const QPoint& pos) const {
    const QPointF d = QPointF(pos) - QRectF(rect()).center();
    return d.x() * d.x() + d.y() * d.y() <= (targetSize / 2.0) * (targetSize / 2.0);
}

void WhatsNewCloseButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(QRectF(rect()).center() - QPointF(circleSize / 2.0, circleSize / 2.0),
                        QSizeF(circleSize, circleSize));
    // The blur material is stood in for by a dark translucent fill under the thin bright rim.
    painter.setBrush(QColor(40, 40, 44, 200));
    painter.setPen(QPen(white(0.12), 1));
    painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = circle.center();
    constexpr double arm = 4.5;
    painter.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
    painter.drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));
}

WhatsNewPlainButton::WhatsNewPlainButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setFont(fontNamed("ClashDisplay-Medium", 14));
    setMinimumHeight(44);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void WhatsNewPlainButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(white(0.45));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace tw
