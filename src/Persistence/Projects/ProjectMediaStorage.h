#pragma once

#include "Persistence/Projects/ProjectStoreError.h"
#include "Persistence/Records/SharedImage.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/UUID.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace tw {

// Names, writes and removes a project's three stills, JPEG files directly in
// the app's Documents folder beside the media they were made from.
struct ProjectMediaStorage {
    enum class ImageKind { preview, original, resized };

    std::filesystem::path documentsDirectory;

    // "preview_", "original_" or "resized_" + the id in upper case + ".jpg".
    static std::string fileName(ImageKind kind, const UUID& projectID);
    // The original keeps more detail; the other two are only ever shown small.
    static double jpegQuality(ImageKind kind);

    // Draws the image over black, encodes it and replaces the file atomically;
    // gives the name written, or none (and writes nothing) without an image.
    ProjectStoreResult<std::optional<std::string>> saveImage(const SharedImage& image, ImageKind kind,
                                                             const UUID& projectID) const;
    // Writes ready-encoded bytes as they are under `name`, atomically.
    ProjectStoreResult<void> writeFile(std::span<const std::uint8_t> bytes, const std::string& name) const;
    // Removes the named file; none, or a file already gone, does nothing. A
    // name that is not bare fails with invalidFileName and touches nothing.
    ProjectStoreResult<void> deleteFile(const std::optional<std::string>& name) const;
};

} // namespace tw
