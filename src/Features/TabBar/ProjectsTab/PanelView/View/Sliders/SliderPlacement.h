#pragma once

namespace tw {

// Where a slider draws its thumb and filled bar, in points from its leading
// edge. The 16-point thumb's centre travels from 8 points in to 8 points short
// of the far end, so it never overhangs the slider.
struct SliderPlacement {
    static constexpr double thumbSize = 16;
    static constexpr double thumbRadius = thumbSize / 2;

    double thumbCenterX = 0;
    double progressX = 0;
    double progressWidth = 0;

    // The zero-centred bar: from the zero position to the thumb, on whichever
    // side the value lies.
    static SliderPlacement bidirectional(double fraction, double zeroFraction, double width, bool valueIsNegative);
    // The one-sided bar: from the leading edge to the thumb's centre.
    static SliderPlacement unidirectional(double fraction, double width);

    // The track position of a touch at x.
    static double fractionAt(double x, double width);

    friend bool operator==(const SliderPlacement&, const SliderPlacement&) = default;
};

} // namespace tw
