#pragma once

#include <cmath>

namespace tw {

// IEC 61966-2-1, exactly, with the odd extension below zero.
inline float srgbToLinear(float v)
{
    const float a = std::fabs(v);
    const float l = a <= 0.04045f ? a / 12.92f : std::pow((a + 0.055f) / 1.055f, 2.4f);
    return std::copysign(l, v);
}

inline float linearToSRGB(float l)
{
    const float a = std::fabs(l);
    const float v = a <= 0.0031308f ? a * 12.92f : 1.055f * std::pow(a, 1.0f / 2.4f) - 0.055f;
    return std::copysign(v, l);
}

} // namespace tw
