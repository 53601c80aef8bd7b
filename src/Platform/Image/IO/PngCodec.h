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

// 8- and 16-bit PNG; grey, palette and low bit depths are expanded to RGB(A), tRNS to alpha.
// Honours iCCP; gAMA and cHRM without a profile are ignored (read as sRGB).
std::expected<RawImage, ImageIOErrorInfo> decodePNG(std::span<const std::uint8_t> bytes, const std::filesystem::path& name);

std::expected<std::vector<std::uint8_t>, std::string> encodePNGSamples(const EncodedSamples& samples,
                                                                        std::span<const std::uint8_t> iccProfile);

} // namespace tw
