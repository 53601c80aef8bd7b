#pragma once

#include "Rendering/CurrentBaseLog.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace tw {

// The action cameras end their files with this 32-character marker after a
// trailer that holds the log-profile name and the camera model.
inline constexpr std::string_view insta360TrailerMarker = "8db42d694ccc418790edff439fe026bf";
inline constexpr std::size_t insta360TrailerWindow = 65536;

// `lunaUltra` or `acePro2` for an I-Log clip of those cameras; reads at most
// the marker and the file's last 64 KiB. Never fails: any file error is none.
std::optional<CurrentBaseLog> detectInsta360Log(const std::filesystem::path& url);

// The scan of a trailer window (the file's last 64 KiB or less) on its own.
std::optional<CurrentBaseLog> insta360LogInTrailer(std::span<const std::uint8_t> window);

} // namespace tw
