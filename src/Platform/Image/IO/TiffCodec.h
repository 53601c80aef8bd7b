#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "Platform/Image/IO/EncodedSamples.h"
#include "Platform/Image/IO/ImageIOError.h"
#include "Platform/Image/IO/RawImage.h"

namespace tw {

// 8- and 16-bit RGB(A) and grey(+alpha) TIFF, strips or tiles, at full precision;
// anything else libtiff can convert (palette, YCbCr, CMYK, 1-bit...) through its
// 8-bit RGBA reader. The orientation is left at 1: the caller reads it with the
// other metadata.
std::expected<RawImage, ImageIOErrorInfo> decodeTIFF(std::span<const std::uint8_t> bytes, const std::filesystem::path& name);

// Deflate-compressed with horizontal prediction.
std::expected<std::vector<std::uint8_t>, std::string> encodeTIFFSamples(const EncodedSamples& samples,
                                                                         std::span<const std::uint8_t> iccProfile);

} // namespace tw
