#include "Features/TabBar/ProjectsTab/Export/View/ExportProgressStroke.h"

#include "UI/KitColors.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace tw {

ExportProgressStroke::ExportProgressStroke(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ExportProgressStroke::setProgress(float progress) {
    if (progress == progress_) return;
    progress_ = progress;
    update();
}

QPainterPath ExportProgressStroke::trimmedOutline(const QRectF& box, double progress) {
    const double t = std::clamp(std::isfinite(progress) ? progress : 0.0, 0.0, 1.0);
    QPainterPath trimmed;
    if (t <= 0 || box.isEmpty()) return trimmed;
    QPainterPath outline;
    outline.addRoundedRect(box, cornerRadius, cornerRadius);
    // Start half way round, where the outline turned by half a turn would start.
    const QPointF centre = box.center();
    outline = QTransform().translate(centre.x(), centre.y()).rotate(180).translate(-centre.x(), -centre.y()).map(outline);
    const double length = outline.length();
    const int steps = std::max(2, static_cast<int>(std::ceil(length * t / 2)));
    trimmed.moveTo(outline.pointAtPercent(0));
    for (int i = 1; i <= steps; ++i) trimmed.lineTo(outline.pointAtPercent(outline.percentAtLength(length * t * i / steps)));
    return trimmed;
}

void ExportProgressStroke::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(assetColor(AssetColor::main), lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    const double inset = lineWidth / 2;
    painter.drawPath(trimmedOutline(QRectF(rect()).adjusted(inset, inset, -inset, -inset), progress_));
}

} // namespace tw
