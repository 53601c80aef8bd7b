#pragma once

#include "Platform/Foundation/AppPaths.h"
#include "Platform/Photos/PhotoLibrary.h"
#include "Video/OrientedImage.h"

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace tw {

struct ImageSaverError {
    enum class Code { photoLibraryAccessDenied, libraryChangeFailed };
    Code code = Code::photoLibraryAccessDenied;
    std::optional<PhotoLibraryError> libraryError;  // the library's own words for a failed change

    std::string description() const;
};

// Saves a graded photo into the photo library as a JPEG that keeps its source
// file's metadata.
class ImageSaver {
public:
    explicit ImageSaver(PhotoLibrary& library = PhotoLibrary::shared(), AppPaths paths = AppPaths::shared())
        : library_(&library), paths_(std::move(paths)) {}

    std::expected<PhotoAsset, ImageSaverError> save(const OrientedImage& image,
                                                    const std::optional<std::filesystem::path>& sourceURL) const;

private:
    std::expected<PhotoAsset, PhotoLibraryError> saveWithoutFile(const OrientedImage& image) const;

    PhotoLibrary* library_;
    AppPaths paths_;
};

} // namespace tw
