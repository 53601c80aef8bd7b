#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tw {

// Why a path the user gave is no file the program can read.
enum class NotReadableFile {
    missing,  // nothing there, or a symbolic link to nothing
    folder,
    linkLoop, // symbolic links that lead back to themselves
    special,  // a device, a pipe or a socket
    denied,   // there, but the user may not read it
};

// None when `path` is a regular file (through any links) the user may read.
std::optional<NotReadableFile> whyNotReadableFile(const std::filesystem::path& path);

// "is a folder", for a log line.
std::string describe(NotReadableFile reason);

} // namespace tw
