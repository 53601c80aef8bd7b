/*
 * Saves a video file to the photo library and turns each way it can fail into an error with a
 * displayable description. Permission is checked before the file, so a denied save reports that
 * even when the file is missing too.
 */
#include "Video/VideoSaver.h"

#include "Platform/Foundation/Localizer.h"
#include "Video/PhotoLibraryPermission.h"

namespace tw {

std::string VideoSaverError::description() const {
    switch (code) {
    case Code::fileNotFound: return localized("error.save.video_not_found", "Localizable");
    case Code::photoLibraryAccessDenied: return localized("error.save.photo_access_denied", "Localizable");
    case Code::libraryChangeFailed: return libraryError ? libraryError->message : std::string();
    }
    return {};
}

std::expected<PhotoAsset, VideoSaverError> VideoSaver::save(const std::filesystem::path& url, bool moveFile) const {
    if (!hasAddPermission(*library_))
        return std::unexpected(VideoSaverError{VideoSaverError::Code::photoLibraryAccessDenied, {}, {}});
    std::error_code ec;
    // With an error code, exists returns false instead of throwing, so a path that cannot be
    // examined also reports as not found.
    if (!std::filesystem::exists(url, ec)) return std::unexpected(VideoSaverError{VideoSaverError::Code::fileNotFound, url, {}});
    auto added = library_->createAsset(PhotoMediaType::video, url, moveFile);
    if (!added) return std::unexpected(VideoSaverError{VideoSaverError::Code::libraryChangeFailed, {}, added.error()});
    return *added;
}

} // namespace tw
