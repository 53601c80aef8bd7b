/*
 * Finds an image's type, stored size and orientation through a chain of checks that stops at the
 * first failure. The type decides the path: HEIC sizes come from probeHEIF, the others from
 * readHeaderMetadata.
 */
#include "Platform/Image/IO/ImageProbe.h"

#include "Platform/Image/IO/ExifMetadata.h"
#include "Platform/Image/IO/FileBytes.h"
#include "Platform/Image/IO/HeifCodec.h"

namespace tw {

std::expected<ImageProbe, ImageIOErrorInfo> probeImage(const std::filesystem::path& path)
{
    std::error_code ec;
    // With the error_code overload a failed lookup does not throw; it counts as not found.
    if (!std::filesystem::exists(path, ec))
        return std::unexpected(makeImageIOError(ImageIOError::fileNotFound, path));
    const auto head = readFileHead(path, 16);
    if (head.empty())
        return std::unexpected(makeImageIOError(ImageIOError::unreadable, path, "empty or unreadable"));
    ImageProbe probe;
    probe.type = imageFileType(head, path);
    if (probe.type == ImageFileType::unknown)
        return std::unexpected(makeImageIOError(ImageIOError::unsupportedFormat, path));
    if (probe.type == ImageFileType::heic) {
        auto size = probeHEIF(path);
        if (!size)
            return std::unexpected(size.error());
        probe.width = size->width;
        probe.height = size->height;
        return probe;
    }
    const auto header = readHeaderMetadata(path);
    // A type taken from the extension alone gets this far too; without a header that gives a
    // positive size it ends as corruptData.
    if (!header || header->width <= 0 || header->height <= 0)
        return std::unexpected(makeImageIOError(ImageIOError::corruptData, path, "no readable image header"));
    probe.width = header->width;
    probe.height = header->height;
    probe.orientation = header->orientation;
    return probe;
}

} // namespace tw
