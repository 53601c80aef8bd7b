#pragma once

#include "Platform/Image/Image.h"

namespace tw {

// The Temperature and Tint tools in one pass ("white_balance_fragment"): the
// tint as a colour matrix probed from Core Image's temperature-and-tint filter
// (cached by WhiteBalanceMatrix), the temperature as a plain number, positive
// warmer.
class WhiteBalanceFilter {
public:
    WhiteBalanceFilter();

    PixelFormat outputPixelFormat = PixelFormat::unspecified;
    Image inputImage;
    double temperature = 0; // -1 ... 1
    double tint = 0;        // -90 ... 90

    // None without an input; the input itself when both values are 0 or either
    // is not finite (or beyond the float range), so no pass runs.
    Image outputImage() const;
};

} // namespace tw
