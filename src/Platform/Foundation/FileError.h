#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace tw {

enum class FileErrorCode {
    notFound,
    permissionDenied,
    alreadyExists,
    isDirectory,
    notADirectory,
    noSpace,
    invalidFileName, // a name from a record or another program that is not a bare file name
    ioFailure,       // any other failure of the system call
};

struct FileError {
    FileErrorCode code = FileErrorCode::ioFailure;
    std::filesystem::path path;
    std::string message; // "Could not <operation> \"<path>\": <reason>"

    // Maps an errno value or std::error_code to the enum and composes the message.
    static FileError fromErrno(int error, std::string_view operation, const std::filesystem::path& path);
    static FileError fromErrorCode(std::error_code error, std::string_view operation, const std::filesystem::path& path);
    static FileError make(FileErrorCode code, std::string_view operation, const std::filesystem::path& path,
                          std::string_view reason);
};

} // namespace tw
