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

// With `maxPixelSize` > 0 libjpeg's DCT scaling (1/2, 1/4, 1/8) decodes no smaller
// than needed; the caller finishes the scaling. Otherwise, with `reducedFloor` > 0,
// the smallest scale in eighths (1/8 ... 8/8) that keeps the longer side at least
// that long: the picture is the decode, for a caller that resamples it itself. A
// file that ends early is corrupt (libjpeg would only warn and pad it with grey).
std::expected<RawImage, ImageIOErrorInfo> decodeJPEG(std::span<const std::uint8_t> bytes, int maxPixelSize,
                                                     const std::filesystem::path& name, int reducedFloor = 0);

// `quality` is libjpeg's 1...100. Error text on failure.
std::expected<std::vector<std::uint8_t>, std::string> encodeJPEGSamples(const EncodedSamples& samples, int quality,
                                                                         bool subsampleChroma,
                                                                         std::span<const std::uint8_t> iccProfile);

} // namespace tw
