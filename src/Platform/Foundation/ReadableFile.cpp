/*
 * Finds out why a path cannot be read as a file and words the reason for a message. The checks run
 * from reaching the path, through its type, to the right to read it.
 */
#include "Platform/Foundation/ReadableFile.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace tw {

std::optional<NotReadableFile> whyNotReadableFile(const std::filesystem::path& path) {
    struct stat info {};
    // stat follows symbolic links, so the type tests below see the target. EACCES here means a
    // folder on the way may not be searched.
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ELOOP) return NotReadableFile::linkLoop;
        if (errno == EACCES) return NotReadableFile::denied;
        return NotReadableFile::missing;
    }
    if (S_ISDIR(info.st_mode)) return NotReadableFile::folder;
    if (!S_ISREG(info.st_mode)) return NotReadableFile::special;
    if (::access(path.c_str(), R_OK) != 0) return NotReadableFile::denied;
    return std::nullopt;
}

std::string describe(NotReadableFile reason) {
    switch (reason) {
    case NotReadableFile::missing: return "there is no such file";
    case NotReadableFile::folder: return "it is a folder";
    case NotReadableFile::linkLoop: return "its symbolic links lead back to themselves";
    case NotReadableFile::special: return "it is not a regular file";
    case NotReadableFile::denied: return "it may not be read";
    }
    // Reached only by a value outside the enumerators.
    return "it cannot be read";
}

} // namespace tw
