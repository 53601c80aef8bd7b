#include "Platform/Foundation/VolumeSpace.h"

#include <algorithm>
#include <limits>
#include <system_error>

namespace tw {

std::optional<std::int64_t> availableBytesOnVolume(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path probe = path;
    while (!probe.empty() && !std::filesystem::exists(probe, error)) {
        if (probe == probe.parent_path()) break;
        probe = probe.parent_path();
    }
    if (probe.empty()) return std::nullopt;
    const std::filesystem::space_info space = std::filesystem::space(probe, error);
    if (error || space.available == static_cast<std::uintmax_t>(-1)) return std::nullopt;
    constexpr auto kMax = static_cast<std::uintmax_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(std::min(space.available, kMax));
}

} // namespace tw
