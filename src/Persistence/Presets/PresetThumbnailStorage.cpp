/*
 * Writes, deletes and loads preset previews as JPEG files in one folder. Saving returns the bare
 * file name for the record to keep; deleting and loading take that name back and resolve it
 * against the same folder before they touch the disk.
 */
#include "Persistence/Presets/PresetThumbnailStorage.h"

#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/FileName.h"
#include "Platform/Image/IO/ImageDecoder.h"
#include "Platform/Image/IO/ImageEncoder.h"

#include <system_error>

namespace tw {

std::string PresetThumbnailStorage::fileName(const UUID& id) { return "preset_thumb_" + id.uuidString() + ".jpg"; }

PresetsResult<std::optional<std::string>> PresetThumbnailStorage::saveThumbnail(const SharedImage& image,
                                                                                const UUID& id) const {
    if (!image) return std::optional<std::string>{};
    // Encoding comes before the folder and the write, so an image that cannot be encoded leaves
    // the disk untouched.
    auto jpeg = encodeJPEG(*image, JPEGEncodeOptions{compressionQuality});
    if (!jpeg) return std::unexpected(PresetsRepositoryError::thumbnailEncodingFailed);
    // The documents folder is made on first use, so the first preview may be the first file in it.
    if (auto folder = createDirectories(documentsDirectory); !folder) return std::unexpected(folder.error());
    const std::string name = fileName(id);
    if (auto written = writeFileAtomically(documentsDirectory / name, *jpeg); !written)
        return std::unexpected(written.error());
    return std::optional<std::string>(name);
}

PresetsResult<void> PresetThumbnailStorage::deleteThumbnail(const std::optional<std::string>& name) const {
    if (!name) return {};
    auto file = resolveBareFileName(documentsDirectory, *name);
    // A name that does not resolve counts as success, so it cannot block updating or removing its
    // preset.
    if (!file) return {};
    std::error_code ec;
    std::filesystem::remove(*file, ec);
    // A missing file is no error, so a delete can be repeated after a later step, such as the
    // store's save, has failed.
    if (ec && ec != std::errc::no_such_file_or_directory)
        return std::unexpected(FileError::fromErrorCode(ec, "remove", *file));
    return {};
}

SharedImage PresetThumbnailStorage::loadThumbnail(std::string_view name) const {
    auto file = resolveBareFileName(documentsDirectory, name);
    if (!file) return nullptr;
    auto decoded = decodeImage(*file);
    if (!decoded) return nullptr;
    return std::make_shared<const PixelBuffer>(std::move(decoded->pixels));
}

} // namespace tw
