/*
 * Reads orientation and pixel size through Exiv2: the image is opened, its metadata loaded, and
 * the tag looked up. An input that fails to open or parse gives a plain default, orientation 1 or
 * no header at all, and no std::exception leaves either reader.
 */
#include "Platform/Image/IO/ExifMetadata.h"

#include "Platform/Image/IO/Exiv2Files.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace tw {

namespace {

int orientationOf(Exiv2::Image& image)
{
    const Exiv2::ExifData& exif = image.exifData();
    const auto it = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    // A tag with no values is treated as absent, since toLong would have nothing to read.
    if (it == exif.end() || it->count() == 0)
        return 1;
    const long value = it->toLong();
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
}

} // namespace

int readExifOrientation(std::span<const std::uint8_t> bytes)
{
    try {
        auto image = openStillImage(bytes);
        if (!image.get())
            return 1;
        image->readMetadata();
        return orientationOf(*image);
    } catch (const std::exception&) {
        // Damaged metadata must not make the pixels unreadable.
        return 1;
    }
}

std::optional<HeaderMetadata> readHeaderMetadata(const std::filesystem::path& path)
{
    try {
        auto image = openStillImage(path);
        if (!image.get())
            return std::nullopt;
        image->readMetadata();
        // The size is as stored, before orientation is applied.
        return HeaderMetadata {image->pixelWidth(), image->pixelHeight(), orientationOf(*image)};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace tw

#pragma GCC diagnostic pop
