#pragma once

#include <QColor>
#include <QPainterPath>

#include <span>
#include <vector>

class QPainter;
class QRectF;

namespace tw {

// One channel's brightness histogram: a smooth filled area with a line along
// its top, from raw bin counts that it smooths and scales itself (a 7-bin
// average, a square root to lift small bins, the peak at the top edge). A new
// histogram replaces the old one without interpolation.
class HistogramView {
public:
    static constexpr int smoothingRadius = 3;

    HistogramView(std::span<const double> values, QColor fillColor, QColor strokeColor);

    // Drawn in `rect`, from its top-left corner.
    void paint(QPainter& painter, const QRectF& rect) const;

    const std::vector<double>& values() const { return values_; }

private:
    std::vector<double> values_;
    QColor fillColor_;
    QColor strokeColor_;
};

// The closed area under the outline, laid out in width x height from the
// origin; empty for fewer than two values.
QPainterPath histogramShape(std::span<const double> values, double width, double height);
// The outline alone, left open.
QPainterPath histogramStrokeShape(std::span<const double> values, double width, double height);

} // namespace tw
