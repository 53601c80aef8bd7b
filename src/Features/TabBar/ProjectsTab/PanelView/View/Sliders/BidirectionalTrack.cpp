#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/BidirectionalTrack.h"

#include <cmath>

namespace tw {

namespace {

// The share of the track on the side of the zero position that `offset` points to.
double sideSpan(double zero, double offset) { return offset < 0 ? zero : 1 - zero; }

} // namespace

double BidirectionalTrack::dragFraction(double value) const {
    const double zero = zeroFraction();
    if (value == 0) return zero;
    const double position = response.fraction(value, minValue, maxValue);
    const double offset = position - zero;
    const double span = sideSpan(zero, offset);
    if (span <= zeroSnapFraction) return position;
    const double distance = zeroSnapFraction + std::abs(offset) / span * (span - zeroSnapFraction);
    return offset < 0 ? zero - distance : zero + distance;
}

double BidirectionalTrack::value(double dragFraction) const {
    const double zero = zeroFraction();
    const double offset = dragFraction - zero;
    const double span = sideSpan(zero, offset);
    if (std::abs(offset) <= zeroSnapFraction || span <= zeroSnapFraction) return 0;
    const double stretched = span * (std::abs(offset) - zeroSnapFraction) / (span - zeroSnapFraction);
    return response.value(offset < 0 ? zero - stretched : zero + stretched, minValue, maxValue);
}

double BidirectionalTrack::dragValue(double dragFraction) const {
    const double v = value(dragFraction);
    if (maxValue - minValue < wholeNumberSpan) return v;
    return std::round(v) + 0.0; // + 0.0 turns -0 into 0
}

} // namespace tw
