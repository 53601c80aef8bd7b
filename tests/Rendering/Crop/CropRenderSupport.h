#pragma once

#include "Platform/Image/PixelBuffer.h"
#include "Platform/Image/RenderContext.h"
#include "Rendering/Crop/Rect2D.h"

#include <array>
#include <cmath>
#include <memory>

namespace tw::test {

inline std::shared_ptr<RenderContext> exactContext() { return RenderContext::create({PixelFormat::rgba32Float, 0}); }

// A grey chart with four soft marks near its corners, one per channel mix, so
// both the position and the orientation of each corner can be found again.
// Marks are Gaussian blobs (sigma 2.5 px): smooth enough that resampling keeps
// their centroid.
struct MarkedChart {
    PixelBuffer pixels;
    std::array<Point2D, 4> marks; // pixel centres: top-left, top-right, bottom-right, bottom-left
};

inline constexpr std::array<std::array<float, 3>, 4> kMarkColours{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}}};

inline MarkedChart markedChart(int width, int height) {
    MarkedChart chart{PixelBuffer(width, height), {}};
    const double inset = 0.2;
    chart.marks = {Point2D{width * inset, height * inset}, Point2D{width * (1 - inset), height * inset},
                   Point2D{width * (1 - inset), height * (1 - inset)}, Point2D{width * inset, height * (1 - inset)}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float* p = chart.pixels.pixel(x, y);
            p[0] = p[1] = p[2] = 0.0f;
            p[3] = 1.0f;
            for (std::size_t m = 0; m < 4; ++m) {
                const double dx = x - chart.marks[m].x, dy = y - chart.marks[m].y;
                const auto weight = static_cast<float>(std::exp(-(dx * dx + dy * dy) / (2 * 2.5 * 2.5)));
                for (int c = 0; c < 3; ++c) p[c] += weight * kMarkColours[m][static_cast<std::size_t>(c)];
            }
        }
    return chart;
}

// The centroid of one mark: pixels whose colour matches it, weighted by strength.
inline Point2D markCentroid(const PixelBuffer& buffer, std::size_t mark) {
    const auto& colour = kMarkColours[mark];
    double sum = 0, sx = 0, sy = 0;
    for (int y = 0; y < buffer.height; ++y)
        for (int x = 0; x < buffer.width; ++x) {
            const float* p = buffer.pixel(x, y);
            double matched = 1e9, other = 0;
            for (int c = 0; c < 3; ++c) {
                if (colour[static_cast<std::size_t>(c)] > 0)
                    matched = std::min(matched, static_cast<double>(p[c]));
                else
                    other = std::max(other, static_cast<double>(p[c]));
            }
            const double weight = std::max(matched - other, 0.0);
            if (weight < 0.02) continue;
            sum += weight;
            sx += weight * x;
            sy += weight * y;
        }
    return {sx / sum, sy / sum};
}

} // namespace tw::test
