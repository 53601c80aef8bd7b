#pragma once

// Fixtures the rendering benchmarks share: a look with some curvature in every
// channel (so no lookup is trivially linear) and a smooth test still.
#include "Rendering/CubeData.h"
#include "Platform/Image/Image.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace tw::bench {

inline CubeData curvedLook(int n) {
    CubeData cube;
    cube.name = "Bench Look";
    cube.dimension = n;
    std::vector<float> table;
    table.reserve(static_cast<std::size_t>(n) * n * n * 4);
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                const float fr = float(r) / float(n - 1), fg = float(g) / float(n - 1), fb = float(b) / float(n - 1);
                table.insert(table.end(), {std::min(1.0f, std::pow(fr, 0.9f) * 1.03f), std::pow(fg, 1.02f),
                                           std::pow(fb, 1.1f) * 0.95f, 1.0f});
            }
    cube.data = std::make_shared<const std::vector<float>>(std::move(table));
    return cube;
}

// Red across, green down, a diagonal ripple in blue.
inline Image gradientStill(int width, int height) {
    PixelBuffer pixels(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float* p = pixels.pixel(x, y);
            p[0] = float(x) / float(width);
            p[1] = float(y) / float(height);
            p[2] = 0.5f + 0.45f * std::sin(float(x + y) * 0.01f);
            p[3] = 1.0f;
        }
    return Image::fromPixels(std::move(pixels), true);
}

} // namespace tw::bench
