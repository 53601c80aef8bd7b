/*
 * Turns errno values and std::error_code into a FileError: a coarse code to branch on, plus a
 * sentence that keeps the system's own reason.
 */
#include "Platform/Foundation/FileError.h"

#include <cerrno>
#include <cstring>

namespace tw {

namespace {

FileErrorCode codeForErrno(int error) {
    switch (error) {
    case ENOENT: return FileErrorCode::notFound;
    case EACCES:
    case EPERM:
    case EROFS: return FileErrorCode::permissionDenied;
    // POSIX lets a rename onto a non-empty folder report either of these two, so they share a
    // code.
    case EEXIST:
    case ENOTEMPTY: return FileErrorCode::alreadyExists;
    case EISDIR: return FileErrorCode::isDirectory;
    case ENOTDIR: return FileErrorCode::notADirectory;
    case ENOSPC:
    case EDQUOT: return FileErrorCode::noSpace;
    default: return FileErrorCode::ioFailure;
    }
}

} // namespace

FileError FileError::make(FileErrorCode code, std::string_view operation, const std::filesystem::path& path,
                          std::string_view reason) {
    return FileError{code, path,
                     "Could not " + std::string(operation) + " \"" + path.string() + "\": " + std::string(reason)};
}

FileError FileError::fromErrno(int error, std::string_view operation, const std::filesystem::path& path) {
    return make(codeForErrno(error), operation, path, std::strerror(error));
}

FileError FileError::fromErrorCode(std::error_code error, std::string_view operation,
                                   const std::filesystem::path& path) {
    // Only these categories carry errno numbers on this platform. A value from another category
    // could collide with an unrelated errno, so it becomes EIO and ends as ioFailure, still with
    // its own message text.
    const int value = error.category() == std::generic_category() || error.category() == std::system_category()
                          ? error.value()
                          : EIO;
    return make(codeForErrno(value), operation, path, error.message());
}

} // namespace tw
