#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <vector>

#include "Platform/Image/IO/ImageIOError.h"

namespace tw {

std::expected<std::vector<std::uint8_t>, ImageIOErrorInfo> readFileBytes(const std::filesystem::path& path);

// Reads at most `count` bytes from the start (for sniffing).
std::vector<std::uint8_t> readFileHead(const std::filesystem::path& path, std::size_t count);

// Replaces the file atomically (temporary sibling, flush, rename), so a reader never
// sees a half-written image and a failed write leaves the old file intact.
std::expected<void, ImageIOErrorInfo> writeImageFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

} // namespace tw
