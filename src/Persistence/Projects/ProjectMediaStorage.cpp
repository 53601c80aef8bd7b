/*
 * Keeps a project's stills as JPEG files whose names follow from the kind and the project id
 * alone, so saving a still again replaces its earlier file. saveImage encodes and hands the bytes
 * to writeFile; writeFile and deleteFile both resolve the name against documentsDirectory first,
 * and a name that fails there reaches no file.
 */
#include "Persistence/Projects/ProjectMediaStorage.h"

#include "Platform/Foundation/FileName.h"
#include "Platform/Image/IO/ImageEncoder.h"
#include "Platform/Image/OpaqueImageOnFill.h"

#include <system_error>

namespace tw {

namespace {

std::string_view prefix(ProjectMediaStorage::ImageKind kind) {
    switch (kind) {
    case ProjectMediaStorage::ImageKind::preview: return "preview_";
    case ProjectMediaStorage::ImageKind::original: return "original_";
    case ProjectMediaStorage::ImageKind::resized: return "resized_";
    }
    return "preview_";
}

} // namespace

std::string ProjectMediaStorage::fileName(ImageKind kind, const UUID& projectID) {
    return std::string(prefix(kind)) + projectID.uuidString() + ".jpg";
}

double ProjectMediaStorage::jpegQuality(ImageKind kind) { return kind == ImageKind::original ? 0.9 : 0.8; }

ProjectStoreResult<std::optional<std::string>> ProjectMediaStorage::saveImage(const SharedImage& image,
                                                                              ImageKind kind,
                                                                              const UUID& projectID) const {
    // No image is a success with no name; an earlier file of that kind stays on disk.
    if (!image) return std::optional<std::string>{};
    // JPEG holds no transparency, so the image is flattened before encoding.
    auto encoded = encodeJPEG(opaqueImageOnFill(*image), JPEGEncodeOptions{jpegQuality(kind)});
    if (!encoded) return std::unexpected(ProjectPersistenceError::imageEncodingFailed);
    const std::string name = fileName(kind, projectID);
    if (auto written = writeFile(*encoded, name); !written) return std::unexpected(written.error());
    return std::optional<std::string>(name);
}

ProjectStoreResult<void> ProjectMediaStorage::writeFile(std::span<const std::uint8_t> bytes,
                                                        const std::string& name) const {
    auto file = resolveBareFileName(documentsDirectory, name);
    if (!file) return std::unexpected(file.error());
    if (auto written = writeFileAtomically(*file, bytes); !written) return std::unexpected(written.error());
    return {};
}

ProjectStoreResult<void> ProjectMediaStorage::deleteFile(const std::optional<std::string>& name) const {
    if (!name) return {};
    auto file = resolveBareFileName(documentsDirectory, *name);
    if (!file) return std::unexpected(file.error());
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // present and is removed.
    if (!std::filesystem::exists(std::filesystem::symlink_status(*file, error))) return {};
    // remove gives false without an error when the file vanished after the check above, which
    // counts as done.
    if (std::filesystem::remove(*file, error) || !error || error == std::errc::no_such_file_or_directory) return {};
    return std::unexpected(FileError::fromErrorCode(error, "remove", *file));
}

} // namespace tw
