#pragma once

#include <cstdint>
#include <optional>

namespace tw {

// The drone maker's log profiles, numbered as its metadata records the colour mode.
enum class DJILogProfile : std::uint64_t {
    dLogM = 19,
    dLog2 = 22,
    dLog = 2,
};

// None for any colour mode that is not one of the log profiles.
std::optional<DJILogProfile> djiLogProfileFromRawValue(std::uint64_t colorMode);

} // namespace tw
