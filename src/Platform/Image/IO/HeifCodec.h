#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>

#include "Platform/Image/ImageTypes.h"
#include "Platform/Image/IO/ImageIOError.h"
#include "Platform/Image/IO/RawImage.h"

namespace tw {

// The primary image of a HEIF file, with libheif's default decoding: the container's
// rotation, mirror and crop (irot, imir, clap) are applied, so the result is upright
// and `orientation` stays 1; the EXIF orientation in the file is not consulted, as it
// states the same rotation again. Colour: an ICC profile if present, else nclx.
std::expected<RawImage, ImageIOErrorInfo> decodeHEIF(std::span<const std::uint8_t> bytes, const std::filesystem::path& name);

// The upright size, from the file's boxes only.
std::expected<ImageSize, ImageIOErrorInfo> probeHEIF(const std::filesystem::path& path);

} // namespace tw
