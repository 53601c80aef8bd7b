#pragma once

#include "Platform/Image/Image.h"

#include <optional>

namespace tw {

// Grades with four wheels (shadows, midtones, highlights, global) in one pass of
// the kernel "ColorWheelsFragment". Each wheel's hue is given in degrees of the
// wheel control and reaches the kernel as an OKLab hue angle.
class ColorWheelsFilter {
public:
    struct Band {
        float hueDegrees = 0; // any value; taken modulo 360
        float strength = 0;   // 0...1
        float luminance = 0;  // -1...1
    };

    PixelFormat outputPixelFormat = PixelFormat::unspecified;
    std::optional<Image> inputImage;
    Band shadows, midtones, highlights, global;

    // "hues" (OKLab hue angles), "strength" and "lums", each a float4 in the
    // order shadows, midtones, highlights, global. A value that is not finite
    // reaches the kernel as 0 (the wheel does nothing).
    KernelParams parameters() const;

    // Absent without an input; otherwise always the kernel node (callers decide
    // whether the wheels are neutral).
    std::optional<Image> outputImage() const;

    // The OKLab hue angle (radians) of the wheel's hue: the colour of that hue at
    // HSV saturation 0.55 and value 0.66 in sRGB, converted to OKLab. So the even
    // circle of the control maps to perceptual hues. A hue that is not finite
    // gives the angle of 0 degrees.
    static float oklabHueAngle(float degrees);
};

} // namespace tw
