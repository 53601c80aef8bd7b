#pragma once

#include "Platform/Foundation/FileError.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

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
    // What the file system answered when the folder taking the file refused it
    // (a full disk, a folder that cannot be written); none for every other failure.
    std::optional<FileErrorCode> cause;

    static PhotoLibraryError make(PhotoLibraryErrorCode code, const std::filesystem::path& path, std::string_view detail);

    bool isOutOfSpace() const { return cause == FileErrorCode::noSpace; }
    // The folder refused the file: it may not be written, or something that is no folder stands in its place.
    bool isFolderNotWritable() const;
    // The refusal as the system's error: no space, permission denied, else an I/O error.
    std::error_code systemError() const;
};

} // namespace tw
