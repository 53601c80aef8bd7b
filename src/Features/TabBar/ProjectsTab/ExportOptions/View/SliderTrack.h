#pragma once

#include <QRectF>

class QPainter;

namespace tw {

// The track the bitrate and snap sliders share: a thin capsule, a white fill
// up to the fraction (never thinner than a dot) and a 20-point knob that stays
// inside the band, so its centre runs from 10 to width - 10.
struct SliderTrack {
    static constexpr double bandHeight = 28;
    static constexpr double lineHeight = 2.5;
    static constexpr double knobDiameter = 20;
    static constexpr double minimumFill = 10;

    static double fillWidth(double fraction, double width);
    // How far the knob's leading edge sits from the band's.
    static double knobOffset(double fraction, double width);
    // A pointer's x as a fraction of the width, clamped to 0...1.
    static double fractionAt(double x, double width);
    // The nearest of `count` steps under x (halves away from zero); 0 below two steps.
    static int stepAt(double x, double width, int count);

    // Draws the track for `fraction` into `band` (its height is the band's).
    static void paint(QPainter& painter, const QRectF& band, double fraction);
};

} // namespace tw
