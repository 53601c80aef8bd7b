/*
 * Gives the finishing tests small synthetic images, one shared renderer and typed access to the
 * parameters of an image's kernel node.
 */
#pragma once

#include "Platform/Image/Image.h"
#include "Platform/Image/ImageTypes.h"
#include "Platform/Image/RenderContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <variant>

namespace tw::finishingtest {

inline Image imageOf(int width, int height, const std::function<Float4(int, int)>& pixel) {
    PixelBuffer buffer(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Float4 p = pixel(x, y);
            std::copy(p.begin(), p.end(), buffer.pixel(x, y));
        }
    return Image::fromPixels(std::move(buffer));
}

inline Image flat(int width, int height, Float4 colour) {
    return imageOf(width, height, [&](int, int) { return colour; });
}

inline PixelBuffer render(const Image& image) {
    // The context is created on first use and then shared by later calls. Its 32-bit float format
    // keeps values above 1 and small differences intact.
    static const auto context = RenderContext::create({PixelFormat::rgba32Float, 0});
    return context->render(image);
}

template <class T>
T param(const Image& image, const std::string& key) {
    const auto& params = image.node().params;
    const auto found = params.find(key);
    EXPECT_NE(found, params.end()) << key;
    // A missing key or another stored type fails the test but still returns a default value, so
    // the caller runs on without a bad dereference.
    if (found == params.end()) return T{};
    const T* value = std::get_if<T>(&found->second);
    EXPECT_NE(value, nullptr) << key;
    return value ? *value : T{};
}

} // namespace tw::finishingtest
