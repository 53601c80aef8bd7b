#pragma once

#include "Platform/Foundation/FileError.h"

#include <expected>
#include <filesystem>
#include <string_view>

namespace tw {

// Names read from stored records or handed in by other programs must be bare
// file names: not empty, not "." or "..", and free of '/', '\\' and NUL, so they
// can never reach outside the folder they are resolved against.
bool isBareFileName(std::string_view name);

// folder / name when name is a bare file name; invalidFileName otherwise.
std::expected<std::filesystem::path, FileError> resolveBareFileName(const std::filesystem::path& folder,
                                                                    std::string_view name);

} // namespace tw
