#pragma once

#include "Video/ProExport.h"

#include <cstdint>

namespace tw {

// What stopped an export's writes, as the user can act on it: the disk (or the
// quota) filled, or the output cannot be written at all.
enum class ExportStorageFault { none, noSpace, notWritable };

struct ExportStorageFailure {
    ExportStorageFault fault = ExportStorageFault::none;
    // What to free before trying again, when the free-space test before the
    // render knew it; 0 for a disk that filled while the movie was written.
    std::int64_t shortfallBytes = 0;

    friend bool operator==(const ExportStorageFailure&, const ExportStorageFailure&) = default;
};

ExportStorageFailure storageFailure(const ProExportFailure& failure);

} // namespace tw
