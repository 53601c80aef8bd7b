#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportError.h"

#include "Platform/Foundation/Localizer.h"

namespace tw {

namespace {

constexpr const char* kNoAccess = "batch.export.error_no_access";
constexpr const char* kSaveFailed = "batch.export.error_save_failed";

// The library's own refusal reads as missing access, a full disk or a folder
// that cannot be written as what it is; anything else it reports is a failed
// save worth one more try.
const char* libraryKey(const std::optional<PhotoLibraryError>& error, bool isPhoto) {
    if (error && error->code == PhotoLibraryErrorCode::accessDenied) return kNoAccess;
    if (error && error->isOutOfSpace()) return "batch.export.error_no_space";
    if (error && error->isFolderNotWritable())
        return isPhoto ? "batch.export.error_pictures_not_writable" : "batch.export.error_videos_not_writable";
    return kSaveFailed;
}

const char* messageKey(const VideoSaverError& error) {
    switch (error.code) {
    case VideoSaverError::Code::fileNotFound: return "batch.export.error_failed";
    case VideoSaverError::Code::photoLibraryAccessDenied: return kNoAccess;
    case VideoSaverError::Code::libraryChangeFailed: return libraryKey(error.libraryError, /*isPhoto*/ false);
    }
    return kSaveFailed;
}

const char* messageKey(const ImageSaverError& error) {
    if (error.code == ImageSaverError::Code::photoLibraryAccessDenied) return kNoAccess;
    return libraryKey(error.libraryError, /*isPhoto*/ true);
}

bool isPermanent(const std::optional<PhotoLibraryError>& error) {
    return error && error->code == PhotoLibraryErrorCode::accessDenied;
}

} // namespace

std::string BatchExportError::localizedDescription() const {
    switch (kind) {
    case Kind::saveFailed: return message;
    case Kind::unreadable: return localized("batch.export.error_unreadable");
    case Kind::notEnoughSpace: return localized("batch.export.error_no_space");
    case Kind::renderFailed: return localized("batch.export.error_failed");
    }
    return localized("batch.export.error_failed");
}

namespace batch_export {

std::string errorMessage(const BatchSaveError& error) {
    return localized(std::visit([](const auto& e) { return messageKey(e); }, error));
}

bool isPermanentSaveError(const BatchSaveError& error) {
    if (const auto* video = std::get_if<VideoSaverError>(&error))
        return video->code != VideoSaverError::Code::libraryChangeFailed || isPermanent(video->libraryError);
    const auto& image = std::get<ImageSaverError>(error);
    return image.code == ImageSaverError::Code::photoLibraryAccessDenied || isPermanent(image.libraryError);
}

} // namespace batch_export

} // namespace tw
