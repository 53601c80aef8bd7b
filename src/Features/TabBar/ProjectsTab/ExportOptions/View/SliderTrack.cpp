#include "Features/TabBar/ProjectsTab/ExportOptions/View/SliderTrack.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tw {

double SliderTrack::fillWidth(double fraction, double width) { return std::max(fraction * width, minimumFill); }

double SliderTrack::knobOffset(double fraction, double width) { return fraction * (width - knobDiameter); }

double SliderTrack::fractionAt(double x, double width) {
    if (!(width > 0)) return 0;
    return std::clamp(x / width, 0.0, 1.0);
}

int SliderTrack::stepAt(double x, double width, int count) {
    if (count < 2) return 0;
    return static_cast<int>(std::round(fractionAt(x, width) * (count - 1)));
}

void SliderTrack::paint(QPainter& painter, const QRectF& band, double fraction) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double lineTop = band.center().y() - lineHeight / 2;
    const double radius = lineHeight / 2;
    painter.setBrush(QColor(255, 255, 255, 46));
    painter.drawRoundedRect(QRectF(band.left(), lineTop, band.width(), lineHeight), radius, radius);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(band.left(), lineTop, fillWidth(fraction, band.width()), lineHeight), radius,
                            radius);
    const double knobTop = band.center().y() - knobDiameter / 2;
    painter.drawEllipse(QRectF(band.left() + knobOffset(fraction, band.width()), knobTop, knobDiameter, knobDiameter));
    painter.restore();
}

} // namespace tw
