#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace tw::media_detail {

// The body of the top-level 'moov' box of a QuickTime / ISO base media file,
// found by walking the top level by box headers alone. None for other files,
// a 'moov' over 256 MiB, or a walk that meets a box the file cannot hold.
std::optional<std::vector<std::uint8_t>> readMovieBox(const std::filesystem::path& file);

} // namespace tw::media_detail
