#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace tw {

using Float2 = std::array<float, 2>;
using Float3 = std::array<float, 3>;
using Float4 = std::array<float, 4>;

struct ImageSize {
    int width = 0;
    int height = 0;
    bool isEmpty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const ImageSize&, const ImageSize&) = default;
};

// Pixel formats a node may declare for its output. Working buffers are always
// float RGBA while rendering; the declared format fixes precision at the node's
// output (rgba16Float rounds to half precision, rgba8Unorm quantises) and is what
// tests inspect. `unspecified` is the context's default working format.
enum class PixelFormat { unspecified, rgba16Float, rgba32Float, rgba8Unorm, r8Unorm };

// Colour spaces a step may name. The working space of every graph is extended
// linear sRGB (Rec.709 primaries, linear, values outside 0...1 kept).
enum class ColorSpace {
    extendedLinearSRGB, // the working space
    sRGB,               // Rec.709 primaries, sRGB transfer, odd extension below zero
    itur709,            // Rec.709 primaries, BT.709 transfer, odd extension below zero
};

enum class AlphaType { nonPremultiplied, premultiplied };

// A named kernel parameter: float, 32-bit integer, or a float vector of 2 to 4 lanes.
using KernelParam = std::variant<float, std::int32_t, Float2, Float3, Float4>;
using KernelParams = std::map<std::string, KernelParam>;

} // namespace tw
