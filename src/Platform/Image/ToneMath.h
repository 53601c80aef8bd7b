#pragma once

#include "Platform/Image/ImageTypes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace tw::tone {

// Helpers shared by the tone and colour kernels. All are branch-light scalar
// code that the compiler vectorises well enough; none allocates.

// Rec.709 luminance weights of linear RGB (the working space's primaries).
inline constexpr float kLumaR = 0.2126f;
inline constexpr float kLumaG = 0.7152f;
inline constexpr float kLumaB = 0.0722f;

inline float luminance(const float* rgb) { return kLumaR * rgb[0] + kLumaG * rgb[1] + kLumaB * rgb[2]; }

// Tone controls shape curves on a perceptual scale, not on linear light. A
// square root (gamma 2) tracks lightness closely enough for that and costs one
// instruction; both directions are odd so out-of-range negative values keep
// their sign and survive the round trip.
inline float perceptual(float linear) { return linear >= 0.0f ? std::sqrt(linear) : -std::sqrt(-linear); }
inline float linearFromPerceptual(float p) { return p >= 0.0f ? p * p : -(p * p); }

// Hermite smoothstep. A degenerate pair of edges is a hard step at edge0, so no
// caller divides by zero.
inline float smoothstep(float edge0, float edge1, float x) {
    if (!(edge1 > edge0)) return x >= edge0 ? 1.0f : 0.0f;
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// 2^x, relative error below 2e-7. The exponent is clamped to the normal float
// range first; NaN counts as the low end, so the integer conversion below is
// always defined.
inline float fastExp2(float x) {
    if (!(x > -126.0f)) x = -126.0f;
    if (!(x < 126.0f)) x = 126.0f;
    // floor(x + 0.5) by truncating a positive number: no library call, and
    // defined since x + 126.5 lies in [0.5, 252.5].
    const int whole = static_cast<int>(x + 126.5f) - 126;
    const float f = x - static_cast<float>(whole); // in [-0.5, 0.5]
    // Taylor series of e^(f ln 2) to the 7th power: the remainder is below 1e-7 on this interval.
    float p = 1.52527338e-5f;
    p = p * f + 1.54035304e-4f;
    p = p * f + 1.33335581e-3f;
    p = p * f + 9.61812911e-3f;
    p = p * f + 5.55041087e-2f;
    p = p * f + 2.40226507e-1f;
    p = p * f + 6.93147181e-1f;
    p = p * f + 1.0f;
    const auto biased = static_cast<std::uint32_t>(whole + 127);
    return p * std::bit_cast<float>(biased << 23);
}

// log2(x) for a positive normal x, absolute error below 1e-7.
inline float fastLog2(float x) {
    const auto bits = std::bit_cast<std::uint32_t>(x);
    int exponent = static_cast<int>((bits >> 23) & 0xffu) - 127;
    float mantissa = std::bit_cast<float>((bits & 0x007fffffu) | 0x3f800000u); // [1, 2)
    if (mantissa > 1.41421356f) {
        mantissa *= 0.5f;
        ++exponent;
    }
    // log(m) = 2 atanh(t) with t = (m - 1) / (m + 1), |t| <= 0.172.
    const float t = (mantissa - 1.0f) / (mantissa + 1.0f);
    const float t2 = t * t;
    const float series = t * (2.0f + t2 * (2.0f / 3.0f + t2 * (2.0f / 5.0f + t2 * (2.0f / 7.0f))));
    return static_cast<float>(exponent) + series * 1.44269504f;
}

// x^e for x in [0, 1] and e > 0; values at or below 1e-30 give 0.
inline float fastPow01(float x, float e) {
    if (!(x > 1e-30f)) return 0.0f;
    if (x >= 1.0f) return 1.0f;
    return fastExp2(e * fastLog2(x));
}

// True when every float lane of every parameter is finite (integers always are).
inline bool allFinite(const KernelParams& params) {
    for (const auto& [key, value] : params) {
        const bool finite = std::visit(
            [](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, float>) return std::isfinite(v);
                else if constexpr (std::is_same_v<T, std::int32_t>) return true;
                else return std::all_of(v.begin(), v.end(), [](float lane) { return std::isfinite(lane); });
            },
            value);
        if (!finite) return false;
    }
    return true;
}

} // namespace tw::tone
