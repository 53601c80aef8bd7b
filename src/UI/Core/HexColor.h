#pragma once

#include <string_view>

namespace tw {

// An sRGB colour, components 0...1.
struct RGBColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    friend bool operator==(const RGBColor&, const RGBColor&) = default;
};

// A colour from hex text such as "#18BE55". Anything that is not a letter or a
// digit is trimmed from both ends; exactly six characters must remain, read as
// hex (an optional 0x prefix, then digits up to the first non-hex character, so
// "12345G" reads 0x12345 and "GGGGGG" reads 0). Any other length gives white.
// Alpha is always 1.
RGBColor colorFromHex(std::string_view hex);

} // namespace tw
