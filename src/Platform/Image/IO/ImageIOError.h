#pragma once

#include <filesystem>
#include <string>

namespace tw {

enum class ImageIOError { fileNotFound, unreadable, unsupportedFormat, corruptData, tooLarge, writeFailed };

// What went wrong and with which file; `message` names the file and the cause,
// ready for a log line or an alert's detail text.
struct ImageIOErrorInfo {
    ImageIOError error = ImageIOError::unreadable;
    std::filesystem::path path;
    std::string message;
};

std::string describe(ImageIOError error);

// Builds the info with a message of the form "<description>: <file>[ (<detail>)]".
ImageIOErrorInfo makeImageIOError(ImageIOError error, const std::filesystem::path& path, const std::string& detail = {});

} // namespace tw
