#include "Platform/Image/IO/ImageDecoder.h"

#include "Platform/Image/IO/ColorManagement.h"
#include "Platform/Image/IO/Downscale.h"
#include "Platform/Image/IO/ExifMetadata.h"
#include "Platform/Image/IO/FileBytes.h"
#include "Platform/Image/IO/HeifCodec.h"
#include "Platform/Image/IO/ImageFileType.h"
#include "Platform/Image/IO/JpegCodec.h"
#include "Platform/Image/IO/Orientation.h"
#include "Platform/Image/IO/PngCodec.h"
#include "Platform/Image/IO/TiffCodec.h"

namespace tw {

namespace {

std::expected<RawImage, ImageIOErrorInfo> decodeRaw(ImageFileType type, std::span<const std::uint8_t> bytes,
                                                    const ImageDecodeOptions& options, const std::filesystem::path& name)
{
    switch (type) {
    case ImageFileType::jpeg: {
        auto raw = decodeJPEG(bytes, options.maxPixelSize, name, options.reducedDecodeFloor);
        if (raw)
            raw->orientation = readExifOrientation(bytes);
        return raw;
    }
    case ImageFileType::png: {
        auto raw = decodePNG(bytes, name);
        if (raw)
            raw->orientation = readExifOrientation(bytes);
        return raw;
    }
    case ImageFileType::tiff: {
        // The orientation comes from the reader the probe uses, so the upright
        // size the probe gives is the size decoded: libtiff skips a tag of a
        // type it does not know, which Exiv2 reads.
        auto raw = decodeTIFF(bytes, name);
        if (raw)
            raw->orientation = readExifOrientation(bytes);
        return raw;
    }
    case ImageFileType::heic: return decodeHEIF(bytes, name);
    case ImageFileType::unknown: break;
    }
    return std::unexpected(makeImageIOError(ImageIOError::unsupportedFormat, name));
}

} // namespace

std::expected<DecodedImage, ImageIOErrorInfo> decodeImage(std::span<const std::uint8_t> bytes, const ImageDecodeOptions& options,
                                                          const std::filesystem::path& nameForErrors)
{
    if (bytes.empty())
        return std::unexpected(makeImageIOError(ImageIOError::corruptData, nameForErrors, "empty file"));
    const ImageFileType type = imageFileType(bytes.first(std::min<std::size_t>(bytes.size(), 16)), nameForErrors);
    auto raw = decodeRaw(type, bytes, options, nameForErrors);
    if (!raw)
        return std::unexpected(raw.error());

    LinearImage linear = convertToLinearSRGB(*raw);
    DecodedImage result;
    result.orientation = raw->orientation;
    result.hasAlpha = raw->hasAlpha;
    result.iccProfile = std::move(raw->iccProfile);
    result.sourceColorSpaceName = std::move(linear.sourceColorSpaceName);
    raw->samples = {};
    // Scaling first is cheaper and gives the same result: the limit is on the longest side.
    // A 24-megapixel photo is 384 MB in float, so its buffer moves on instead of being copied.
    result.pixels = downscaleToFit(std::move(linear.pixels), options.maxPixelSize);
    if (options.applyOrientation && result.orientation >= 2 && result.orientation <= 8)
        result.pixels = applyExifOrientation(result.pixels, result.orientation);
    return result;
}

std::expected<DecodedImage, ImageIOErrorInfo> decodeImage(const std::filesystem::path& path, const ImageDecodeOptions& options)
{
    auto bytes = readFileBytes(path);
    if (!bytes)
        return std::unexpected(bytes.error());
    return decodeImage(*bytes, options, path);
}

} // namespace tw
