/*
 * Turns an error code, a path and an optional detail into one readable message, with describe
 * supplying the fixed wording.
 */
#include "Platform/Image/IO/ImageIOError.h"

namespace tw {

std::string describe(ImageIOError error)
{
    switch (error) {
    case ImageIOError::fileNotFound: return "The image file does not exist";
    case ImageIOError::unreadable: return "The image file could not be read";
    case ImageIOError::unsupportedFormat: return "The image format is not supported";
    case ImageIOError::corruptData: return "The image file is damaged";
    case ImageIOError::tooLarge: return "The image is too large";
    case ImageIOError::writeFailed: return "The image file could not be written";
    }
    return "Unknown image error";
}

ImageIOErrorInfo makeImageIOError(ImageIOError error, const std::filesystem::path& path, const std::string& detail)
{
    // An empty path stands for an image held in memory: tooLarge with the detail "40000 × 10"
    // gives "The image is too large: <memory> (40000 × 10)".
    std::string message = describe(error) + ": " + (path.empty() ? std::string("<memory>") : path.string());
    if (!detail.empty())
        message += " (" + detail + ")";
    return {error, path, std::move(message)};
}

} // namespace tw
