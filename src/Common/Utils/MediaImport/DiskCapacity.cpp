#include "Common/Utils/MediaImport/DiskCapacity.h"

#include "Platform/Foundation/VolumeSpace.h"

#include <algorithm>
#include <limits>

namespace tw {

bool availableDiskCapacity(std::int64_t bytes, const std::filesystem::path& folder) {
    const std::optional<std::int64_t> available = availableBytesOnVolume(folder);
    if (!available) return true;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const std::int64_t wanted = std::max<std::int64_t>(bytes, 0);
    const std::int64_t needed = wanted > kMax - kImportFreeSpaceReserve ? kMax : wanted + kImportFreeSpaceReserve;
    return *available > needed;
}

} // namespace tw
