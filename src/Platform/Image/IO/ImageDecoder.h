#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>

#include "Platform/Image/IO/DecodedImage.h"
#include "Platform/Image/IO/ImageDecodeOptions.h"
#include "Platform/Image/IO/ImageIOError.h"

namespace tw {

// Decodes a JPEG, PNG, TIFF or HEIC file into extended linear sRGB.
// An embedded ICC profile is honoured (unbounded, so wide-gamut colours leave 0...1);
// untagged images are sRGB. Images over 30000 px per side or 300 megapixels are
// refused with `tooLarge` before any pixel memory is allocated.
std::expected<DecodedImage, ImageIOErrorInfo> decodeImage(const std::filesystem::path& path,
                                                          const ImageDecodeOptions& options = {});

// The same from bytes in memory (a stored preview, say); `nameForErrors` only labels messages.
std::expected<DecodedImage, ImageIOErrorInfo> decodeImage(std::span<const std::uint8_t> bytes,
                                                          const ImageDecodeOptions& options = {},
                                                          const std::filesystem::path& nameForErrors = {});

} // namespace tw
