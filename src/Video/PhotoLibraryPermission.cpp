/*
 * Checks for add-only photo access and requests it only while the status is undetermined, so an
 * earlier refusal returns false without a new request.
 */
#include "Video/PhotoLibraryPermission.h"

namespace tw {

bool hasAddPermission(PhotoLibrary& library) {
    const PhotoAuthorizationStatus status = library.authorizationStatus(PhotoAccessLevel::addOnly);
    if (allowsAdding(status)) return true;
    if (status != PhotoAuthorizationStatus::notDetermined) return false;
    return allowsAdding(library.requestAuthorization(PhotoAccessLevel::addOnly));
}

} // namespace tw
