#pragma once

#include "Platform/Photos/PhotoLibrary.h"

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace tw {

struct VideoSaverError {
    enum class Code { fileNotFound, photoLibraryAccessDenied, libraryChangeFailed };
    Code code = Code::photoLibraryAccessDenied;
    std::filesystem::path url;                      // the missing file
    std::optional<PhotoLibraryError> libraryError;  // the library's own words for a failed change

    // Localised ("Localizable" table).
    std::string description() const;
};

// Adds an exported movie file to the photo library.
class VideoSaver {
public:
    explicit VideoSaver(PhotoLibrary& library = PhotoLibrary::shared()) : library_(&library) {}

    // With `moveFile` the file goes into the library instead of being copied.
    std::expected<PhotoAsset, VideoSaverError> save(const std::filesystem::path& url, bool moveFile) const;

private:
    PhotoLibrary* library_;
};

} // namespace tw
