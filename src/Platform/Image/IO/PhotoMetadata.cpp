/*
 * Copies, reads and edits the Exif, IPTC and XMP metadata of image files through Exiv2. Each
 * public function opens its files inside a try block, loads the metadata, works on it in memory
 * and, where it changes something, ends with writeMetadata. Exiv2 and the helpers report trouble
 * by throwing; the catch blocks turn that into an ImageIOErrorInfo, so std::exception types do not
 * reach the caller.
 */
#include "Platform/Image/IO/PhotoMetadata.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "Platform/Image/IO/Exiv2Files.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace tw {

namespace {

// Metadata is read and written in the still formats alone (see openStillImage);
// any other file fails as a file Exiv2 cannot read does.
Exiv2::Image::AutoPtr open(const std::filesystem::path& file)
{
    auto image = openStillImage(file);
    // A null image becomes an exception here, so callers can use the result unchecked but must
    // call this inside their try block.
    if (!image.get())
        throw std::runtime_error(file.string() + ": metadata is read from JPEG, PNG and TIFF files only");
    return image;
}

std::unexpected<ImageIOErrorInfo> failed(const std::filesystem::path& file, const std::exception& e)
{
    return std::unexpected(makeImageIOError(ImageIOError::writeFailed, file, e.what()));
}

// Subject area values are pixel positions and sizes: 2 (a point), 3 (a circle) or 4 (a rectangle).
void scaleSubjectArea(Exiv2::ExifData& exif, double sx, double sy)
{
    const auto it = exif.findKey(Exiv2::ExifKey("Exif.Photo.SubjectArea"));
    if (it == exif.end())
        return;
    const long count = it->count();
    // A scale of 0 means the old size was unknown. The area cannot be converted then, nor with any
    // other count of values, so the tag is dropped rather than left pointing at the wrong place.
    if (!(sx > 0 && sy > 0) || (count != 2 && count != 3 && count != 4)) {
        exif.erase(it);
        return;
    }
    Exiv2::UShortValue scaled;
    for (long i = 0; i < count; ++i) {
        // Values 0 and 1 are the centre x and y. Value 2 is a circle's diameter or a rectangle's
        // width and follows sx; value 3, a rectangle's height, follows sy. Going from 4000 × 3000
        // to 2000 × 1500, {1000, 600, 400, 300} becomes {500, 300, 200, 150}.
        const double factor = (i == 0 || i == 2) ? sx : (i == 1 ? sy : (count == 3 ? sx : sy));
        scaled.value_.push_back(static_cast<std::uint16_t>(std::lround(static_cast<double>(it->toLong(i)) * factor)));
    }
    // setValue clones what it is given, so the local value may go out of scope.
    it->setValue(&scaled);
}

bool removedNamespace(const std::string& group)
{
    return group == "crs" || group == "GDepth";
}

} // namespace

std::expected<void, ImageIOErrorInfo> copyPhotoMetadata(const std::filesystem::path& source,
                                                        const std::filesystem::path& destination,
                                                        const PhotoMetadataUpdate& update)
{
    try {
        auto from = open(source);
        from->readMetadata();
        auto to = open(destination);
        to->readMetadata();

        // A copy, so the edits below leave the source's metadata as it was read.
        Exiv2::ExifData exif = from->exifData();
        const auto oldWidth = exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelXDimension"));
        const auto oldHeight = exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelYDimension"));
        // The old size must be taken before the dimension tags are overwritten further down. The
        // Exif tags win over the size Exiv2 reads from the file itself, and a size of 0 is passed
        // on as scale 0.
        const double width = oldWidth != exif.end() ? static_cast<double>(oldWidth->toLong()) : from->pixelWidth();
        const double height = oldHeight != exif.end() ? static_cast<double>(oldHeight->toLong()) : from->pixelHeight();
        scaleSubjectArea(exif, width > 0 ? update.pixelWidth / width : 0, height > 0 ? update.pixelHeight / height : 0);
        // The embedded thumbnail belongs to the source picture and would not follow the new size
        // or orientation.
        Exiv2::ExifThumb(exif).erase();
        exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(update.orientation);
        exif["Exif.Photo.PixelXDimension"] = static_cast<std::uint32_t>(update.pixelWidth);
        exif["Exif.Photo.PixelYDimension"] = static_cast<std::uint32_t>(update.pixelHeight);
        to->setExifData(exif);
        // The IPTC block replaces the destination's own as a whole; nothing is merged.
        to->setIptcData(from->iptcData());

        Exiv2::XmpData xmp;
        for (const auto& datum : from->xmpData())
            if (!removedNamespace(datum.groupName()))
                xmp.add(datum);
        // XMP repeats these Exif values, so both are set to agree. When the filter leaves nothing,
        // no XMP is created just for them, and the empty set clears what the destination had.
        if (!xmp.empty()) {
            xmp["Xmp.tiff.Orientation"] = std::to_string(update.orientation);
            xmp["Xmp.exif.PixelXDimension"] = std::to_string(update.pixelWidth);
            xmp["Xmp.exif.PixelYDimension"] = std::to_string(update.pixelHeight);
        }
        to->setXmpData(xmp);
        // The destination changes only here; an exception from any earlier step leaves it
        // untouched.
        to->writeMetadata();
        return {};
    } catch (const std::exception& e) {
        // Exceptions from the source arrive here as well and are reported as writeFailed under the
        // destination's path.
        return failed(destination, e);
    }
}

std::expected<void, ImageIOErrorInfo> writeOrientationMetadata(const std::filesystem::path& destination, int orientation)
{
    try {
        auto image = open(destination);
        image->readMetadata();
        // The data is copied, one tag is set and the whole is handed back, so the other Exif
        // entries survive.
        Exiv2::ExifData exif = image->exifData();
        exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(orientation);
        image->setExifData(exif);
        image->writeMetadata();
        return {};
    } catch (const std::exception& e) {
        return failed(destination, e);
    }
}

std::expected<std::map<std::string, std::string>, ImageIOErrorInfo> readPhotoMetadata(const std::filesystem::path& file)
{
    try {
        auto image = open(file);
        image->readMetadata();
        std::map<std::string, std::string> entries;
        // A key that occurs more than once, as IPTC keywords may, keeps its last value. The three
        // kinds cannot collide, since their keys begin with Exif, Iptc or Xmp.
        for (const auto& d : image->exifData())
            entries[d.key()] = d.toString();
        for (const auto& d : image->iptcData())
            entries[d.key()] = d.toString();
        for (const auto& d : image->xmpData())
            entries[d.key()] = d.toString();
        return entries;
    } catch (const std::exception& e) {
        return std::unexpected(makeImageIOError(ImageIOError::unreadable, file, e.what()));
    }
}

std::expected<void, ImageIOErrorInfo> setPhotoMetadata(const std::filesystem::path& file,
                                                       const std::map<std::string, std::string>& entries)
{
    try {
        auto image = open(file);
        image->readMetadata();
        // The edits go straight into the image's own containers, so no set call is needed. A
        // missing key is added, entries not named stay as they are, and a key with another prefix
        // is skipped without an error.
        for (const auto& [key, value] : entries) {
            if (key.starts_with("Exif."))
                image->exifData()[key] = value;
            else if (key.starts_with("Iptc."))
                image->iptcData()[key] = value;
            else if (key.starts_with("Xmp."))
                image->xmpData()[key] = value;
        }
        image->writeMetadata();
        return {};
    } catch (const std::exception& e) {
        return failed(file, e);
    }
}

} // namespace tw

#pragma GCC diagnostic pop
