#pragma once

namespace tw {

// One wheel: a hue to push the band toward, how far, and a brightness offset.
struct ColorWheelValues {
    double hue = 0;       // degrees, 0 up to 360 as the wheel sets it
    double strength = 0;  // percentage, 0...100
    double luminance = 0; // signed percentage, -100...100

    friend bool operator==(const ColorWheelValues&, const ColorWheelValues&) = default;
};

} // namespace tw
