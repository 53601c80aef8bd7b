#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchProgressBar.h"

#include "UI/KitColors.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tw {

BatchProgressBar::BatchProgressBar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BatchProgressBar::setValue(double fraction) {
    const double clamped = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    if (clamped == value_) return;
    value_ = clamped;
    update();
}

void BatchProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double radius = height() / 2.0;
    painter.setBrush(QColor(255, 255, 255, 38));
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    if (value_ <= 0) return;
    painter.setBrush(assetColor(AssetColor::main));
    painter.drawRoundedRect(QRectF(0, 0, width() * value_, height()), radius, radius);
}

} // namespace tw
