#pragma once

#include <filesystem>
#include <string>

namespace tw {

enum class PhotoLibraryErrorCode {
    accessDenied,     // the program is not authorised to add to the library
    fileNotFound,     // the file to add does not exist
    unsupportedType,  // neither a picture nor a movie by its extension
    invalidIdentifier,
    writeFailed,      // the library folder could not take the file
};

struct PhotoLibraryError {
    PhotoLibraryErrorCode code = PhotoLibraryErrorCode::writeFailed;
    std::filesystem::path path;
    std::string message;

    static PhotoLibraryError make(PhotoLibraryErrorCode code, const std::filesystem::path& path, std::string_view detail);
};

} // namespace tw
