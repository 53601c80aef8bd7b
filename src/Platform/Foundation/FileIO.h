#pragma once

#include "Platform/Foundation/FileError.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

using Bytes = std::vector<std::uint8_t>;

// Replaces (or creates) a file so that readers see either the old contents or
// the new, never a torn file: the bytes go to a temporary sibling, which is
// flushed to disk and then renamed over the target. On any failure the
// temporary is removed, the old file is untouched and the error names the path.
std::expected<void, FileError> writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
std::expected<void, FileError> writeFileAtomically(const std::filesystem::path& path, std::string_view text);

std::expected<Bytes, FileError> readFile(const std::filesystem::path& path);
std::expected<std::string, FileError> readTextFile(const std::filesystem::path& path);

// Creates the folder and its parents when missing; an existing non-folder at
// the path is an error (notADirectory), not silently accepted.
std::expected<void, FileError> createDirectories(const std::filesystem::path& path);

} // namespace tw
