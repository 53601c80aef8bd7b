#pragma once

#include "Platform/Foundation/AppPaths.h"

#include <expected>
#include <filesystem>
#include <string>
#include <system_error>

namespace tw {

struct VideoTransferError {
    enum class Code { importFailed };
    Code code = Code::importFailed;
    std::error_code underlyingError;
    std::string detail;

    std::string description() const { return "Failed to import video from selected file."; }
};

// A movie the picker handed over, copied into the app's documents as
// "<UUID>.mov" so the picked original is never touched or held open.
struct PickerVideoModel {
    std::filesystem::path url;

    static std::expected<PickerVideoModel, VideoTransferError> fromFile(const std::filesystem::path& received,
                                                                        const AppPaths& paths = AppPaths::shared());
};

} // namespace tw
