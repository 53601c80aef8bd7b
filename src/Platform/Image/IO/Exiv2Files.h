#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

// Exiv2 0.27 spells its owning pointers std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

// What the image readers and the metadata copy share of Exiv2; only their own
// sources include it, so Exiv2 stays private to the library.
namespace tw {

// Exiv2 0.27 opens HEIC and other ISO media files through its QuickTime video
// reader, which trusts their box sizes: a few hundred bytes made it reserve a
// gigabyte, and it finds none of a photo's EXIF there anyway. So only the still
// formats are opened: JPEG, PNG and TIFF, with their metadata not yet read, and
// a null pointer for any other file Exiv2 knows. Exiv2::Error as Exiv2 throws it.
Exiv2::Image::AutoPtr openStillImage(const std::filesystem::path& file);
Exiv2::Image::AutoPtr openStillImage(std::span<const std::uint8_t> bytes);

} // namespace tw

#pragma GCC diagnostic pop
