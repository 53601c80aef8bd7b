#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <vector>

#include "Platform/Image/HalfPixelBuffer.h"
#include "Platform/Image/PixelBuffer.h"
#include "Platform/Image/IO/ImageIOError.h"

namespace tw {

// All encoders take extended linear sRGB, clamp it to 0...1, apply the sRGB transfer
// and embed an sRGB ICC profile (version 4, parametric curves, about half a kilobyte)
// so other programs read the colours as meant.

struct JPEGEncodeOptions {
    // The platform's compression quality 0...1, mapped to libjpeg quality 1...100.
    // Below 0.9 chroma is subsampled 4:2:0 as phone cameras do; from 0.9 up it is 4:4:4.
    // JPEG has no alpha: the alpha channel is dropped, colour is not composited.
    double quality = 0.9;
};

struct LosslessEncodeOptions {
    int bitsPerChannel = 8; // 8 or 16
    bool includeAlpha = false;
};

std::expected<std::vector<std::uint8_t>, ImageIOErrorInfo> encodeJPEG(const PixelBuffer& pixels, const JPEGEncodeOptions& options = {});
std::expected<std::vector<std::uint8_t>, ImageIOErrorInfo> encodePNG(const PixelBuffer& pixels, const LosslessEncodeOptions& options = {});
std::expected<std::vector<std::uint8_t>, ImageIOErrorInfo> encodeTIFF(const PixelBuffer& pixels, const LosslessEncodeOptions& options = {});

// Writes replace the file atomically: a temporary sibling is written, flushed and renamed over.
std::expected<void, ImageIOErrorInfo> writeJPEG(const std::filesystem::path& path, const PixelBuffer& pixels, const JPEGEncodeOptions& options = {});
std::expected<void, ImageIOErrorInfo> writePNG(const std::filesystem::path& path, const PixelBuffer& pixels, const LosslessEncodeOptions& options = {});
std::expected<void, ImageIOErrorInfo> writeTIFF(const std::filesystem::path& path, const PixelBuffer& pixels, const LosslessEncodeOptions& options = {});

// The same from halves (a render kept as halves): the bytes the same values given as floats give.
std::expected<std::vector<std::uint8_t>, ImageIOErrorInfo> encodeJPEG(const HalfPixelBuffer& pixels, const JPEGEncodeOptions& options = {});
std::expected<std::vector<std::uint8_t>, ImageIOErrorInfo> encodePNG(const HalfPixelBuffer& pixels, const LosslessEncodeOptions& options = {});
std::expected<std::vector<std::uint8_t>, ImageIOErrorInfo> encodeTIFF(const HalfPixelBuffer& pixels, const LosslessEncodeOptions& options = {});
std::expected<void, ImageIOErrorInfo> writeJPEG(const std::filesystem::path& path, const HalfPixelBuffer& pixels, const JPEGEncodeOptions& options = {});
std::expected<void, ImageIOErrorInfo> writePNG(const std::filesystem::path& path, const HalfPixelBuffer& pixels, const LosslessEncodeOptions& options = {});
std::expected<void, ImageIOErrorInfo> writeTIFF(const std::filesystem::path& path, const HalfPixelBuffer& pixels, const LosslessEncodeOptions& options = {});

} // namespace tw
