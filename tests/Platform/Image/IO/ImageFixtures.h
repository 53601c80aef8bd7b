#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "Platform/Image/PixelBuffer.h"
#include "Support/TemporaryDirectory.h"

namespace tw::test {

using Rgba = std::array<float, 4>;

inline constexpr Rgba kRed {1, 0, 0, 1};
inline constexpr Rgba kGreen {0, 1, 0, 1};
inline constexpr Rgba kBlue {0, 0, 1, 1};
inline constexpr Rgba kWhite {1, 1, 1, 1};

// Four flat quadrants: red top left, green top right, blue bottom left, white bottom right.
PixelBuffer quadrants(int width, int height);

// Smooth ramps in all four channels, with some values outside 0...1 in colour.
PixelBuffer ramps(int width, int height);

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// A v4 Display P3 profile: P3 primaries, D65, the sRGB curve.
std::vector<std::uint8_t> displayP3Profile();

// An 8-bit RGB PNG of one colour, written with libpng, with or without an iCCP chunk.
std::vector<std::uint8_t> flatPNG(int width, int height, std::array<std::uint8_t, 3> rgb,
                                  std::optional<std::span<const std::uint8_t>> icc);

// Rewrites the frame size in a baseline JPEG's SOF0 marker.
void patchJPEGSize(std::vector<std::uint8_t>& jpeg, int width, int height);
// Rewrites the size in a PNG's IHDR chunk and fixes its CRC.
void patchPNGSize(std::vector<std::uint8_t>& png, int width, int height);

// Sets Exif.Image.Orientation in an image file through Exiv2.
void setExifOrientation(const std::filesystem::path& path, int orientation);

} // namespace tw::test
