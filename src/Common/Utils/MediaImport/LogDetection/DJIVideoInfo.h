#pragma once

#include "Common/Utils/MediaImport/LogDetection/DJILogProfile.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tw {

// What a drone clip's first metadata sample says; each field is absent when
// the sample does not hold it.
struct DJIVideoInfo {
    std::optional<std::string> model;          // trimmed of white space, line breaks and NULs
    std::optional<std::uint64_t> colorMode;
    std::optional<DJILogProfile> profile;      // none unless the colour mode is a log profile

    friend bool operator==(const DJIVideoInfo&, const DJIVideoInfo&) = default;
};

} // namespace tw
