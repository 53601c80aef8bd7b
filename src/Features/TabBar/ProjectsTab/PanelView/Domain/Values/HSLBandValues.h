#pragma once

namespace tw {

// One band's offsets, each a signed percentage (-100...100, 0 is no change).
struct HSLBandValues {
    double hue = 0;
    double saturation = 0;
    double luminance = 0;

    friend bool operator==(const HSLBandValues&, const HSLBandValues&) = default;
};

} // namespace tw
