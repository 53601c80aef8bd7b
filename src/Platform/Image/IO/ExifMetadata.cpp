#include "Platform/Image/IO/ExifMetadata.h"

#include <mutex>

// Exiv2 0.27 spells its owning pointers std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace tw {

namespace {

void prepareExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
    });
}

int orientationOf(Exiv2::Image& image)
{
    const Exiv2::ExifData& exif = image.exifData();
    const auto it = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    if (it == exif.end() || it->count() == 0)
        return 1;
    const long value = it->toLong();
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
}

// Exiv2 0.27 opens HEIC and other ISO media files through its QuickTime video
// reader, which trusts their box sizes: a few hundred bytes made it reserve a
// gigabyte. Only the still formats whose EXIF the decoders use are read (a
// HEIC's orientation is libheif's business).
bool isStillImage(const Exiv2::Image& image)
{
    const int type = image.imageType();
    return type == Exiv2::ImageType::jpeg || type == Exiv2::ImageType::png || type == Exiv2::ImageType::tiff;
}

} // namespace

int readExifOrientation(std::span<const std::uint8_t> bytes)
{
    prepareExiv2();
    try {
        auto image = Exiv2::ImageFactory::open(bytes.data(), static_cast<long>(bytes.size()));
        if (!image.get() || !isStillImage(*image))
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
    prepareExiv2();
    try {
        auto image = Exiv2::ImageFactory::open(path.string(), false);
        if (!image.get() || !isStillImage(*image))
            return std::nullopt;
        image->readMetadata();
        return HeaderMetadata {image->pixelWidth(), image->pixelHeight(), orientationOf(*image)};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace tw

#pragma GCC diagnostic pop
