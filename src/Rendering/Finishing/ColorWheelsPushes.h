#pragma once

#include "Platform/Image/ImageTypes.h"

namespace tw::finishing {

// What "ColorWheelsFragment" adds per wheel (shadows, midtones, highlights,
// global) at full weight: the a-b push toward the wheel's hue and the lightness
// offset. Derived once when the node is built and carried in its payload (from
// the parameters only for a node built without one).
struct WheelPushes {
    float pushA[4];
    float pushB[4];
    float lum[4];

    // From "hues", "strength" and "lums"; a wheel with a non-finite hue or
    // strength pushes nothing, a non-finite luminance moves nothing.
    static WheelPushes fromParams(const KernelParams& params);
};

void colorWheelsSpanPortable(const WheelPushes& pushes, const float* in, float* out, int count);
// Only where finishingAvx2Available(); the same within float rounding.
void colorWheelsSpanAvx2(const WheelPushes& pushes, const float* in, float* out, int count);
// The same over channel blocks (ChannelBlocks.h), the same floats as colorWheelsSpanAvx2.
void colorWheelsBlocksAvx2(const WheelPushes& pushes, const float* in, float* out, int count);

} // namespace tw::finishing
