#pragma once

#include "Platform/Image/Image.h"
#include "Platform/Image/RenderContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tw::adjustments_test {

inline Image pixels(int w, int h, const std::function<Float4(int x, int y)>& colour) {
    PixelBuffer buffer(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Float4 c = colour(x, y);
            std::copy(c.begin(), c.end(), buffer.pixel(x, y));
        }
    return Image::fromPixels(std::move(buffer));
}

inline Image solid(Float4 colour, int w = 4, int h = 4) {
    return pixels(w, h, [&](int, int) { return colour; });
}

// Renders with exact floats, so tests see the kernels' own arithmetic.
inline PixelBuffer render(const Image& image) {
    static const auto context = RenderContext::create({PixelFormat::rgba32Float, 0});
    return context->render(image);
}

inline Float4 pixelAt(const PixelBuffer& buffer, int x, int y) {
    const float* p = buffer.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

inline float luma(Float4 p) { return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]; }

template <class T>
T param(const Image& image, const std::string& key) {
    return std::get<T>(image.node().params.at(key));
}

// The chain of node names from `image` down its first inputs, oldest first,
// Core Image steps left out, stopping at `base`.
inline std::vector<std::string> chainNames(const Image& image, const Image& base) {
    std::vector<std::string> names;
    for (Image current = image; current && !current.isSameImage(base); current = current.node().inputs.at(0)) {
        if (current.node().kind != NodeKind::ciStep) names.insert(names.begin(), current.node().name);
        if (current.node().inputs.empty()) break;
    }
    return names;
}

} // namespace tw::adjustments_test
