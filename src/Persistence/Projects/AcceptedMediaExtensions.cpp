/*
 * Keeps one shared set, built on the first call and handed out by reference.
 */
#include "Persistence/Projects/AcceptedMediaExtensions.h"

namespace tw {

const std::set<std::string>& acceptedMediaExtensions() {
    static const std::set<std::string> extensions{"mov", "mp4", "m4v", "jpg", "jpeg", "png", "heic", "heif", "dng", "tif", "tiff"};
    return extensions;
}

} // namespace tw
