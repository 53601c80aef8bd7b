#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace tw::oklab {

// Björn Ottosson's OKLab (2020): linear sRGB to an approximate cone response,
// a cube root, then lightness L and the opponent axes a (green-red) and b
// (blue-yellow). The matrices are the published ones.
using Vec3 = std::array<float, 3>;

// Cube root of any float, odd in x: a bit-level first guess refined by two
// Halley steps (cubic convergence: about 5e-2, 1e-4, then below float precision).
inline float cubeRoot(float x) {
    const float a = std::fabs(x);
    if (!(a > 1e-30f) || !(a < 1e30f)) return std::cbrt(x); // zero, tiny, huge, inf and NaN
    float y = std::bit_cast<float>(std::bit_cast<std::uint32_t>(a) / 3u + 709921077u);
    for (int i = 0; i < 2; ++i) {
        const float y3 = y * y * y;
        y *= (y3 + 2.0f * a) / (2.0f * y3 + a);
    }
    return std::copysign(y, x);
}

inline Vec3 fromLinearSRGB(float r, float g, float b) {
    const float l = cubeRoot(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = cubeRoot(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = cubeRoot(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

inline Vec3 toLinearSRGB(float lightness, float a, float b) {
    float l = lightness + 0.3963377774f * a + 0.2158037573f * b;
    float m = lightness - 0.1055613458f * a - 0.0638541728f * b;
    float s = lightness - 0.0894841775f * a - 1.2914855480f * b;
    l = l * l * l;
    m = m * m * m;
    s = s * s * s;
    return {4.0767416621f * l - 3.3077115913f * m + 0.2309699292f * s,
            -1.2684380046f * l + 2.6097574011f * m - 0.3413193965f * s,
            -0.0041960863f * l - 0.7034186147f * m + 1.7076147010f * s};
}

} // namespace tw::oklab
