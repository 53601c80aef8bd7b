#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/SliderResponse.h"

namespace tw {

// The track of the zero-centred slider: its response curve over a range, with
// a narrow dead zone around the zero position so that exactly zero is easy to
// hit. Non-zero values sit just outside the dead zone; each side's remaining
// span is stretched to fill its part of the track.
struct BidirectionalTrack {
    static constexpr double zeroSnapFraction = 0.015; // half-width of the dead zone, share of the track
    // Ranges at least this wide are dragged in whole numbers.
    static constexpr double wholeNumberSpan = 20;

    SliderResponse response;
    double minValue = -100;
    double maxValue = 100;

    double zeroFraction() const { return response.fraction(0, minValue, maxValue); }
    // Track position of a value, outside the dead zone unless it is zero.
    double dragFraction(double value) const;
    // Value at a track position: zero anywhere inside the dead zone.
    double value(double dragFraction) const;
    // The value a drag to that position gives: whole on wide ranges (halves
    // away from zero, never negative zero).
    double dragValue(double dragFraction) const;
};

} // namespace tw
