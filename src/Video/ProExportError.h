#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tw {

// Why a pro export stopped.
struct ProExportError {
    enum class Code {
        insufficientDiskSpace,
        noVideoTrack,
        loaderReleased,
        missingSourceFrame,
        readerFailed,
        writerFailed,
        writerRejectedSettings,
        cancelled,
    };

    Code code = Code::writerFailed;
    // Only for insufficientDiskSpace.
    std::int64_t neededBytes = 0;
    std::int64_t freeBytes = 0;

    static ProExportError insufficientDiskSpace(std::int64_t neededBytes, std::int64_t freeBytes) {
        return {Code::insufficientDiskSpace, neededBytes, freeBytes};
    }

    // Only a lack of space is explained to the user: how much to free.
    std::optional<std::string> errorDescription() const;

    friend bool operator==(const ProExportError&, const ProExportError&) = default;
};

} // namespace tw
