/*
 * Turns the bytes of an image file into linear sRGB pixels in two stages. The first picks a codec
 * from the leading bytes and gets integer samples with their orientation and profile; the second
 * converts rows to float, scaling them if asked, and then turns the picture upright. DecodedRows
 * is the state between the stages, so a caller can stop there and pull rows itself, while
 * decodeImage runs both. Failures come back as ImageIOErrorInfo.
 */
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

#include <algorithm>

namespace tw {

namespace {

std::expected<RawImage, ImageIOErrorInfo> decodeRaw(ImageFileType type, std::span<const std::uint8_t> bytes,
                                                    const ImageDecodeOptions& options, const std::filesystem::path& name)
{
    switch (type) {
    case ImageFileType::jpeg: {
        // Only JPEG takes the size options into its codec, which may return a smaller picture; the
        // other formats are decoded without them and scaled later.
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
    // No EXIF lookup here: libheif has already applied the rotation, and a second one would turn
    // the picture twice.
    case ImageFileType::heic: return decodeHEIF(bytes, name);
    case ImageFileType::unknown: break;
    }
    return std::unexpected(makeImageIOError(ImageIOError::unsupportedFormat, name));
}

} // namespace

struct DecodedRows::Parts {
    RawImage raw;
    std::unique_ptr<LinearSRGBRows> rows;
};

DecodedRows::DecodedRows(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
// Defaulted here, where Parts is complete, because unique_ptr needs the full type to delete it. A
// moved-from object has a null parts_ and may only be destroyed or assigned to.
DecodedRows::DecodedRows(DecodedRows&&) noexcept = default;
DecodedRows& DecodedRows::operator=(DecodedRows&&) noexcept = default;
DecodedRows::~DecodedRows() = default;

int DecodedRows::width() const { return parts_->raw.width; }
int DecodedRows::height() const { return parts_->raw.height; }
int DecodedRows::orientation() const { return parts_->raw.orientation; }
bool DecodedRows::hasAlpha() const { return parts_->raw.hasAlpha; }

bool DecodedRows::isOpaque() const
{
    const RawImage& raw = parts_->raw;
    const std::uint16_t full = raw.maxValue();
    // The product can round to just off 1 in float; then even a full sample isn't certain to come
    // out as exactly 1, so the answer is false.
    if (static_cast<float>(full) * (1.0f / static_cast<float>(full)) != 1.0f) return false;
    if (raw.samples.size() != static_cast<std::size_t>(raw.width) * static_cast<std::size_t>(raw.height) * 4) return false;
    // Alpha is the fourth of each four samples, at indices 3, 7, 11 and so on. hasAlpha is not
    // consulted.
    for (std::size_t i = 3; i < raw.samples.size(); i += 4)
        if (raw.samples[i] != full) return false;
    return true;
}

void DecodedRows::convertRow(int y, float* out) const { parts_->rows->convertRow(y, out); }

DecodedImage DecodedRows::decoded(const ImageDecodeOptions& options) &&
{
    RawImage& raw = parts_->raw;
    DecodedImage result;
    result.orientation = raw.orientation;
    result.hasAlpha = raw.hasAlpha;
    result.sourceColorSpaceName = parts_->rows->sourceColorSpaceName();
    // Scaling first is cheaper and gives the same result: the limit is on the longest side.
    // The rows are turned into floats as the scaling reads them: a 24-megapixel photo is
    // 384 MB in float, which a preview of it never needs whole.
    const LinearSRGBRows& rows = *parts_->rows;
    // A 6000 × 4000 picture with a limit of 1500 becomes 1500 × 1000 here, and orientation 6 then
    // makes it 1000 × 1500.
    result.pixels = options.maxPixelSize > 0 && std::max(raw.width, raw.height) > options.maxPixelSize
                        ? downscaleToFit(raw.width, raw.height, [&rows](int y, float* row) { rows.convertRow(y, row); },
                                         options.maxPixelSize)
                        : rows.whole();
    // Dropped only once the pixels and the colour space name are taken, and before raw, from which
    // it was built, gives up its profile and samples.
    parts_->rows.reset();
    result.iccProfile = std::move(raw.iccProfile);
    raw.samples = {};
    // Orientation 1 needs no work. result.orientation keeps the file's value even after the pixels
    // are turned.
    if (options.applyOrientation && result.orientation >= 2 && result.orientation <= 8)
        result.pixels = applyExifOrientation(result.pixels, result.orientation);
    return result;
}

std::expected<DecodedRows, ImageIOErrorInfo> decodeImageRows(std::span<const std::uint8_t> bytes,
                                                            const ImageDecodeOptions& options,
                                                            const std::filesystem::path& nameForErrors)
{
    if (bytes.empty())
        return std::unexpected(makeImageIOError(ImageIOError::corruptData, nameForErrors, "empty file"));
    // A file shorter than 16 bytes is passed whole, since first() past the end is undefined.
    const ImageFileType type = imageFileType(bytes.first(std::min<std::size_t>(bytes.size(), 16)), nameForErrors);
    auto raw = decodeRaw(type, bytes, options, nameForErrors);
    if (!raw)
        return std::unexpected(raw.error());
    auto parts = std::make_unique<DecodedRows::Parts>();
    // raw moves to its final place on the heap before rows is built from it, so moving the
    // DecodedRows later moves a pointer and leaves raw where it is.
    parts->raw = std::move(*raw);
    parts->rows = std::make_unique<LinearSRGBRows>(parts->raw);
    return DecodedRows(std::move(parts));
}

std::expected<DecodedRows, ImageIOErrorInfo> decodeImageRows(const std::filesystem::path& path,
                                                            const ImageDecodeOptions& options)
{
    auto bytes = readFileBytes(path);
    if (!bytes)
        return std::unexpected(bytes.error());
    return decodeImageRows(*bytes, options, path);
}

std::expected<DecodedImage, ImageIOErrorInfo> decodeImage(std::span<const std::uint8_t> bytes, const ImageDecodeOptions& options,
                                                          const std::filesystem::path& nameForErrors)
{
    // The same options serve both stages: a JPEG may come back already reduced, and decoded() then
    // scales it the rest of the way.
    auto rows = decodeImageRows(bytes, options, nameForErrors);
    if (!rows)
        return std::unexpected(rows.error());
    return std::move(*rows).decoded(options);
}

std::expected<DecodedImage, ImageIOErrorInfo> decodeImage(const std::filesystem::path& path, const ImageDecodeOptions& options)
{
    auto bytes = readFileBytes(path);
    if (!bytes)
        return std::unexpected(bytes.error());
    return decodeImage(*bytes, options, path);
}

} // namespace tw
