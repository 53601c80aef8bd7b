#include "Platform/Media/MediaPixelConversion.h"

#include "Platform/Media/detail/HalfFloat.h"
#include "Platform/Media/detail/PixelConversion.h"

#include <algorithm>
#include <cmath>

namespace tw {

using namespace media_detail;

namespace {

MediaError conversionError(MediaPixelFormat from, MediaPixelFormat to) {
    return MediaError{MediaErrorCode::invalidArgument, {},
                      std::string("cannot convert ") + std::string(mediaPixelFormatName(from)) + " to " +
                          std::string(mediaPixelFormatName(to))};
}

MediaPixelBuffer rgba16FromHalf(const MediaPixelBuffer& half) {
    MediaPixelBuffer wide = MediaPixelBuffer::make(MediaPixelFormat::rgba16, half.width, half.height);
    // v is clamped to 0...1, so adding a half and truncating rounds to nearest.
    wide.colorTags = half.colorTags;
    for (int y = 0; y < half.height; ++y) {
        const auto* in = reinterpret_cast<const std::uint16_t*>(half.row(0, y));
        auto* out = reinterpret_cast<std::uint16_t*>(wide.row(0, y));
        for (int i = 0; i < half.width * 4; ++i) {
            const float v = std::clamp(floatFromHalf(in[i]), 0.0f, 1.0f);
            out[i] = static_cast<std::uint16_t>(v * 65535.0f + 0.5f);
        }
    }
    return wide;
}

} // namespace

std::expected<MediaPixelBuffer, MediaError> convertPixelBuffer(const MediaPixelBuffer& source, MediaPixelFormat format,
                                                               int width, int height) {
    if (source.isEmpty()) return std::unexpected(MediaError{MediaErrorCode::invalidArgument, {}, "empty pixel buffer"});
    const int w = width > 0 ? width : source.width;
    const int h = height > 0 ? height : source.height;
    if (source.format == format && w == source.width && h == source.height) return source;
    if (source.format == MediaPixelFormat::rgbaHalf) return convertPixelBuffer(rgba16FromHalf(source), format, w, h);
    SwsPtr cache;
    auto out = convert(viewOf(source), format, w, h, cache);
    if (!out) return std::unexpected(conversionError(source.format, format));
    return std::move(*out);
}

std::expected<PixelBuffer, MediaError> toPixelBuffer(const MediaPixelBuffer& source) {
    auto wide = convertPixelBuffer(source, MediaPixelFormat::rgba16);
    if (!wide) return std::unexpected(wide.error());
    PixelBuffer out(wide->width, wide->height);
    for (int y = 0; y < wide->height; ++y) {
        const auto* in = reinterpret_cast<const std::uint16_t*>(wide->row(0, y));
        float* dst = out.pixel(0, y);
        for (int i = 0; i < wide->width * 4; ++i) dst[i] = static_cast<float>(in[i]) / 65535.0f;
    }
    return out;
}

std::expected<MediaPixelBuffer, MediaError> fromPixelBuffer(const PixelBuffer& source, MediaPixelFormat format,
                                                            const ColorTagSet& tags) {
    if (source.width <= 0 || source.height <= 0)
        return std::unexpected(MediaError{MediaErrorCode::invalidArgument, {}, "empty pixel buffer"});
    MediaPixelBuffer wide = MediaPixelBuffer::make(MediaPixelFormat::rgba16, source.width, source.height);
    wide.colorTags = tags;
    for (int y = 0; y < source.height; ++y) {
        const float* in = source.pixel(0, y);
        auto* out = reinterpret_cast<std::uint16_t*>(wide.row(0, y));
        for (int i = 0; i < source.width * 4; ++i) {
            const float v = std::isfinite(in[i]) ? std::clamp(in[i], 0.0f, 1.0f) : 0.0f;
            out[i] = static_cast<std::uint16_t>(v * 65535.0f + 0.5f);
        }
    }
    return convertPixelBuffer(wide, format);
}

} // namespace tw
