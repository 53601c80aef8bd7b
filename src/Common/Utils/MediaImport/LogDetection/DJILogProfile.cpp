#include "Common/Utils/MediaImport/LogDetection/DJILogProfile.h"

namespace tw {

std::optional<DJILogProfile> djiLogProfileFromRawValue(std::uint64_t colorMode) {
    switch (colorMode) {
    case static_cast<std::uint64_t>(DJILogProfile::dLogM): return DJILogProfile::dLogM;
    case static_cast<std::uint64_t>(DJILogProfile::dLog2): return DJILogProfile::dLog2;
    case static_cast<std::uint64_t>(DJILogProfile::dLog): return DJILogProfile::dLog;
    default: return std::nullopt;
    }
}

} // namespace tw
