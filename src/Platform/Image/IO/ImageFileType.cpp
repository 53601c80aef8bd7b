/*
 * Tells image formats apart by their leading bytes, falls back to the file name's extension, and
 * maps each format to its UniformType. imageFileType joins the two lookups: the extension counts
 * only when the signature check yields unknown. The functions keep no state and open no file, so
 * the caller supplies the head bytes.
 */
#include "Platform/Image/IO/ImageFileType.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>

namespace tw {

UniformType uniformType(ImageFileType type)
{
    switch (type) {
    case ImageFileType::jpeg: return UniformType::jpeg();
    case ImageFileType::png: return UniformType::png();
    case ImageFileType::tiff: return UniformType::tiff();
    case ImageFileType::heic: return UniformType::heic();
    case ImageFileType::unknown: break;
    }
    return UniformType::data();
}

namespace {

bool startsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> prefix)
{
    // The size test must come first: std::equal is bounded by the prefix alone and would read past
    // the end of a shorter head.
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// ISO-BMFF: "ftyp" at offset 4, then the major brand. HEIF stills use these brands;
// "mif1"/"msf1" are the generic HEIF brands that HEVC stills from cameras also carry.
bool isHeifBrand(std::span<const std::uint8_t> head)
{
    // Bytes 4 to 11 are compared here and below, so a head under 12 bytes is never taken for HEIF.
    if (head.size() < 12 || std::memcmp(head.data() + 4, "ftyp", 4) != 0)
        return false;
    static constexpr std::array<const char*, 8> brands {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1"};
    return std::ranges::any_of(brands, [&](const char* brand) { return std::memcmp(head.data() + 8, brand, 4) == 0; });
}

} // namespace

ImageFileType sniffImageFileType(std::span<const std::uint8_t> head)
{
    if (startsWith(head, {0xFF, 0xD8, 0xFF}))
        return ImageFileType::jpeg;
    if (startsWith(head, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}))
        return ImageFileType::png;
    // The number 42 in both byte orders: II marks a little-endian TIFF, MM a big-endian one.
    if (startsWith(head, {'I', 'I', 42, 0}) || startsWith(head, {'M', 'M', 0, 42}))
        return ImageFileType::tiff;
    if (isHeifBrand(head))
        return ImageFileType::heic;
    return ImageFileType::unknown;
}

ImageFileType imageFileTypeForExtension(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    // std::tolower is undefined for negative values, hence the unsigned char parameter.
    std::ranges::transform(ext, ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".jpg" || ext == ".jpeg" || ext == ".jpe")
        return ImageFileType::jpeg;
    if (ext == ".png")
        return ImageFileType::png;
    if (ext == ".tif" || ext == ".tiff")
        return ImageFileType::tiff;
    if (ext == ".heic" || ext == ".heif" || ext == ".hif")
        return ImageFileType::heic;
    return ImageFileType::unknown;
}

ImageFileType imageFileType(std::span<const std::uint8_t> head, const std::filesystem::path& path)
{
    const ImageFileType sniffed = sniffImageFileType(head);
    // A PNG named photo.jpg comes out as png; an empty head leaves the extension to decide.
    return sniffed != ImageFileType::unknown ? sniffed : imageFileTypeForExtension(path);
}

} // namespace tw
