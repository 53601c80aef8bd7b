/*
 * Sorts a failed export into no space, not writable or neither: the free-space error is tried
 * first, as it alone yields a byte count, then the underlying media error.
 */
#include "Video/ExportStorageFault.h"

#include "Video/ExportOptions/ExportOptionRules.h"

#include <algorithm>

namespace tw {

ExportStorageFailure storageFailure(const ProExportFailure& failure) {
    if (failure.error.code == ProExportError::Code::insufficientDiskSpace) {
        const std::int64_t shortfall =
            ExportOptionRules::storageThreshold(failure.error.neededBytes) - failure.error.freeBytes;
        // Free space above the threshold gives 0, not a negative shortfall.
        return {ExportStorageFault::noSpace, std::max<std::int64_t>(shortfall, 0)};
    }
    if (!failure.cause) return {};
    if (failure.cause->code == MediaErrorCode::outOfSpace) return {ExportStorageFault::noSpace, 0};
    if (failure.cause->code == MediaErrorCode::notWritable) return {ExportStorageFault::notWritable, 0};
    return {};
}

} // namespace tw
