#include "Platform/Photos/PhotoLibraryError.h"

namespace tw {

namespace {

std::string_view summary(PhotoLibraryErrorCode code) {
    switch (code) {
    case PhotoLibraryErrorCode::accessDenied: return "Photo library access denied";
    case PhotoLibraryErrorCode::fileNotFound: return "No file to add to the photo library";
    case PhotoLibraryErrorCode::unsupportedType: return "Not a picture or a movie";
    case PhotoLibraryErrorCode::invalidIdentifier: return "No such photo library item";
    case PhotoLibraryErrorCode::writeFailed: return "Could not add to the photo library";
    }
    return "Photo library error";
}

} // namespace

PhotoLibraryError PhotoLibraryError::make(PhotoLibraryErrorCode code, const std::filesystem::path& path,
                                          std::string_view detail) {
    std::string message(summary(code));
    if (!path.empty()) message += " \"" + path.string() + "\"";
    if (!detail.empty()) message += ": " + std::string(detail);
    return {code, path, std::move(message), std::nullopt};
}

bool PhotoLibraryError::isFolderNotWritable() const {
    return cause == FileErrorCode::permissionDenied || cause == FileErrorCode::notADirectory ||
           cause == FileErrorCode::alreadyExists;
}

std::error_code PhotoLibraryError::systemError() const {
    if (isOutOfSpace()) return std::make_error_code(std::errc::no_space_on_device);
    if (isFolderNotWritable()) return std::make_error_code(std::errc::permission_denied);
    return std::make_error_code(std::errc::io_error);
}

} // namespace tw
