#include "Features/TabBar/ProjectsTab/PanelView/View/HistogramView.h"

#include "Features/TabBar/ProjectsTab/PanelView/Domain/ColorHistogram.h"

#include <QPainter>

namespace tw {

HistogramView::HistogramView(std::span<const double> values, QColor fillColor, QColor strokeColor)
    : values_(values.begin(), values.end()), fillColor_(fillColor), strokeColor_(strokeColor) {}

void HistogramView::paint(QPainter& painter, const QRectF& rect) const {
    painter.save();
    painter.translate(rect.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath area = histogramShape(values_, rect.width(), rect.height());
    area.setFillRule(Qt::WindingFill);
    painter.fillPath(area, fillColor_);
    QPen pen(strokeColor_, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.strokePath(histogramStrokeShape(values_, rect.width(), rect.height()), pen);
    painter.restore();
}

QPainterPath histogramShape(std::span<const double> values, double width, double height) {
    const std::vector<double> display = smoothedHistogramValues(values, HistogramView::smoothingRadius);
    QPainterPath path;
    if (display.size() < 2) return path;
    path.moveTo(0, height);
    addHistogramCurve(path, display, width, height);
    path.lineTo(width, height);
    path.closeSubpath();
    return path;
}

QPainterPath histogramStrokeShape(std::span<const double> values, double width, double height) {
    const std::vector<double> display = smoothedHistogramValues(values, HistogramView::smoothingRadius);
    QPainterPath path;
    if (display.size() < 2) return path;
    path.moveTo(0, height * (1 - display[0]));
    addHistogramCurve(path, display, width, height);
    return path;
}

} // namespace tw
