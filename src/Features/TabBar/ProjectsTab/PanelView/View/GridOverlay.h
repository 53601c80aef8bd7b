#pragma once

class QPainter;
class QSizeF;

namespace tw {

// The curve canvas's dashed grid: divisions - 1 vertical then horizontal
// lines, evenly spaced; one division draws nothing.
struct GridOverlay {
    int divisions = 4;

    void paint(QPainter& painter, const QSizeF& size) const;
};

} // namespace tw
