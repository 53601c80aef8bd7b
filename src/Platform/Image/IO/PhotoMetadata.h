#pragma once

#include <expected>
#include <filesystem>
#include <map>
#include <string>

#include "Platform/Image/IO/ImageIOError.h"

namespace tw {

// What a re-encoded photo keeps of its source's metadata and what changes.
struct PhotoMetadataUpdate {
    int orientation = 1;  // EXIF 1...8 of the new pixels
    int pixelWidth = 0;
    int pixelHeight = 0;
};

// Copies the Exif (GPS included), IPTC and XMP metadata of `source` into the
// image file at `destination`, with the orientation and pixel size of the new
// pixels; the subject area is scaled to the new size and the stale Exif
// thumbnail dropped. Of the XMP, Camera Raw develop settings (crs) and depth
// maps (GDepth) are removed: both describe the source's pixels, and a raw
// editor would apply the settings to the graded result a second time.
std::expected<void, ImageIOErrorInfo> copyPhotoMetadata(const std::filesystem::path& source,
                                                        const std::filesystem::path& destination,
                                                        const PhotoMetadataUpdate& update);
// Only the orientation, for a photo without a source file.
std::expected<void, ImageIOErrorInfo> writeOrientationMetadata(const std::filesystem::path& destination, int orientation);

// Every Exif, IPTC and XMP entry of a file by its Exiv2 key
// ("Exif.GPSInfo.GPSLatitude", "Xmp.crs.Exposure2012"), values as text.
std::expected<std::map<std::string, std::string>, ImageIOErrorInfo> readPhotoMetadata(const std::filesystem::path& file);
// Sets entries by key, as text; the key's family ("Exif.", "Iptc.", "Xmp.") decides where.
std::expected<void, ImageIOErrorInfo> setPhotoMetadata(const std::filesystem::path& file,
                                                       const std::map<std::string, std::string>& entries);

} // namespace tw
