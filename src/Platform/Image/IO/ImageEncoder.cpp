/*
 * Encodes float or half pixel buffers as JPEG, PNG or TIFF, to memory or to a file. Each call
 * takes the same path: check the buffer, quantize it to sRGB samples, and hand these with the sRGB
 * profile to a codec. The outcome is an Attempt, which knows nothing of paths; inMemory and toFile
 * then turn a failure into an ImageIOErrorInfo, or return or write the bytes. Templates over the
 * buffer type let both kinds share the code.
 */
#include "Platform/Image/IO/ImageEncoder.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "Platform/Image/IO/ColorManagement.h"
#include "Platform/Image/IO/EncodedSamples.h"
#include "Platform/Image/IO/FileBytes.h"
#include "Platform/Image/IO/ImageLimits.h"
#include "Platform/Image/IO/JpegCodec.h"
#include "Platform/Image/IO/PngCodec.h"
#include "Platform/Image/IO/TiffCodec.h"

namespace tw {

namespace {

using Encoded = std::expected<std::vector<std::uint8_t>, ImageIOErrorInfo>;

// A failure that has no file name yet; inMemory gives it an empty path, toFile the real one.
struct EncodeFailure {
    ImageIOError error;
    std::string detail;
};
using Attempt = std::expected<std::vector<std::uint8_t>, EncodeFailure>;
using Codec = std::expected<std::vector<std::uint8_t>, std::string> (*)(const EncodedSamples&, std::span<const std::uint8_t>);

template <typename Pixels>
std::optional<EncodeFailure> checkPixels(const Pixels& pixels)
{
    // The sides are tested first, so pixelCount is not called for a zero or negative one. A 2 × 3
    // buffer must hold exactly 24 values.
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.rgba.size() != pixels.pixelCount() * 4)
        return EncodeFailure {ImageIOError::writeFailed, "empty or malformed pixel buffer"};
    // Refused before quantizing, which would make samples for the whole picture.
    if (exceedsImageLimits(pixels.width, pixels.height))
        return EncodeFailure {ImageIOError::tooLarge, std::to_string(pixels.width) + " × " + std::to_string(pixels.height)};
    return std::nullopt;
}

Attempt fromCodec(std::expected<std::vector<std::uint8_t>, std::string> bytes)
{
    if (!bytes)
        return std::unexpected(EncodeFailure {ImageIOError::writeFailed, bytes.error()});
    return std::move(*bytes);
}

int libjpegQuality(double quality)
{
    // std::clamp would pass NaN through, and rounding it to an integer gives no usable value, so
    // NaN becomes 0.9.
    const double q = std::isnan(quality) ? 0.9 : std::clamp(quality, 0.0, 1.0);
    // 0.9 gives 90; 0.004 rounds to 0 and is raised to 1, the low end of libjpeg's scale.
    return std::clamp(static_cast<int>(std::lround(q * 100.0)), 1, 100);
}

template <typename Pixels>
Attempt attemptJPEG(const Pixels& pixels, const JPEGEncodeOptions& options)
{
    if (auto failure = checkPixels(pixels))
        return std::unexpected(*failure);
    // JPEG stores no alpha here, so three channels of 8 bits are made whatever the buffer holds.
    const EncodedSamples samples = quantizeToSRGB(pixels, 8, false);
    // The flag compares the caller's own value: NaN < 0.9 is false, so NaN acts as 0.9 in both
    // arguments.
    return fromCodec(encodeJPEGSamples(samples, libjpegQuality(options.quality), options.quality < 0.9, srgbICCProfile()));
}

template <typename Pixels>
Attempt attemptLossless(Codec codec, const Pixels& pixels, const LosslessEncodeOptions& options)
{
    if (auto failure = checkPixels(pixels))
        return std::unexpected(*failure);
    // Checked before quantizing because EncodedSamples knows only these two depths.
    if (options.bitsPerChannel != 8 && options.bitsPerChannel != 16)
        return std::unexpected(EncodeFailure {ImageIOError::writeFailed, "bits per channel must be 8 or 16"});
    return fromCodec(codec(quantizeToSRGB(pixels, options.bitsPerChannel, options.includeAlpha), srgbICCProfile()));
}

Encoded inMemory(Attempt attempt)
{
    if (!attempt)
        return std::unexpected(makeImageIOError(attempt.error().error, {}, attempt.error().detail));
    return std::move(*attempt);
}

// A failed encode returns before the file is touched, so an existing file stays as it was.
std::expected<void, ImageIOErrorInfo> toFile(const std::filesystem::path& path, Attempt attempt)
{
    if (!attempt)
        return std::unexpected(makeImageIOError(attempt.error().error, path, attempt.error().detail));
    return writeImageFile(path, *attempt);
}

} // namespace

Encoded encodeJPEG(const PixelBuffer& pixels, const JPEGEncodeOptions& options) { return inMemory(attemptJPEG(pixels, options)); }

Encoded encodePNG(const PixelBuffer& pixels, const LosslessEncodeOptions& options)
{
    return inMemory(attemptLossless(encodePNGSamples, pixels, options));
}

Encoded encodeTIFF(const PixelBuffer& pixels, const LosslessEncodeOptions& options)
{
    return inMemory(attemptLossless(encodeTIFFSamples, pixels, options));
}

std::expected<void, ImageIOErrorInfo> writeJPEG(const std::filesystem::path& path, const PixelBuffer& pixels, const JPEGEncodeOptions& options)
{
    return toFile(path, attemptJPEG(pixels, options));
}

std::expected<void, ImageIOErrorInfo> writePNG(const std::filesystem::path& path, const PixelBuffer& pixels, const LosslessEncodeOptions& options)
{
    return toFile(path, attemptLossless(encodePNGSamples, pixels, options));
}

std::expected<void, ImageIOErrorInfo> writeTIFF(const std::filesystem::path& path, const PixelBuffer& pixels, const LosslessEncodeOptions& options)
{
    return toFile(path, attemptLossless(encodeTIFFSamples, pixels, options));
}

// From here on come the same six calls for half buffers; the type of `pixels` selects the
// quantizeToSRGB overload inside the shared templates, and the rest of the path is unchanged.
Encoded encodeJPEG(const HalfPixelBuffer& pixels, const JPEGEncodeOptions& options) { return inMemory(attemptJPEG(pixels, options)); }

Encoded encodePNG(const HalfPixelBuffer& pixels, const LosslessEncodeOptions& options)
{
    return inMemory(attemptLossless(encodePNGSamples, pixels, options));
}

Encoded encodeTIFF(const HalfPixelBuffer& pixels, const LosslessEncodeOptions& options)
{
    return inMemory(attemptLossless(encodeTIFFSamples, pixels, options));
}

std::expected<void, ImageIOErrorInfo> writeJPEG(const std::filesystem::path& path, const HalfPixelBuffer& pixels, const JPEGEncodeOptions& options)
{
    return toFile(path, attemptJPEG(pixels, options));
}

std::expected<void, ImageIOErrorInfo> writePNG(const std::filesystem::path& path, const HalfPixelBuffer& pixels, const LosslessEncodeOptions& options)
{
    return toFile(path, attemptLossless(encodePNGSamples, pixels, options));
}

std::expected<void, ImageIOErrorInfo> writeTIFF(const std::filesystem::path& path, const HalfPixelBuffer& pixels, const LosslessEncodeOptions& options)
{
    return toFile(path, attemptLossless(encodeTIFFSamples, pixels, options));
}

} // namespace tw
