/*
 * Opens an image from a path or from memory by one route: prepare Exiv2 once, let its factory open
 * the input, then filter the result by format. Callers must still load the metadata.
 */
#include "Platform/Image/IO/Exiv2Files.h"

#include <mutex>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace tw {

namespace {

Exiv2::Image::AutoPtr stillOnly(Exiv2::Image::AutoPtr image)
{
    if (!image.get())
        return image;
    const int type = image->imageType();
    if (type == Exiv2::ImageType::jpeg || type == Exiv2::ImageType::png || type == Exiv2::ImageType::tiff)
        return image;
    // The rejected image is owned by the parameter, so it is freed on return.
    return Exiv2::Image::AutoPtr();
}

// Mutes Exiv2's console log and sets up its XMP parser, once per process.
void prepareExiv2()
{
    // call_once makes concurrent first callers wait until the setup is finished.
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
    });
}

} // namespace

Exiv2::Image::AutoPtr openStillImage(const std::filesystem::path& file)
{
    prepareExiv2();
    return stillOnly(Exiv2::ImageFactory::open(file.string(), false));
}

Exiv2::Image::AutoPtr openStillImage(std::span<const std::uint8_t> bytes)
{
    prepareExiv2();
    return stillOnly(Exiv2::ImageFactory::open(bytes.data(), static_cast<long>(bytes.size())));
}

} // namespace tw

#pragma GCC diagnostic pop
