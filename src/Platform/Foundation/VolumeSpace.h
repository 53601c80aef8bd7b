#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tw {

// Bytes this user may still write on the volume that holds `path`. The path
// need not exist yet: its nearest existing folder decides the volume. None
// when the volume cannot be read.
std::optional<std::int64_t> availableBytesOnVolume(const std::filesystem::path& path);

} // namespace tw
