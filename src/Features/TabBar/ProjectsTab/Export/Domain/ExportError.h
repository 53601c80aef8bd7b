#pragma once

#include "Video/ExportStorageFault.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tw {

// Why a save or a render did not finish, as the flow tells the user: the
// failing layer's domain and code, and its own description.
struct ExportError {
    // A render that finished without leaving its file.
    static constexpr std::string_view kMissingFileDomain = "ExportErrorDomain";
    // The media services' reset, which the phone's media framework reports.
    static constexpr std::string_view kMediaServicesDomain = "AVFoundationErrorDomain";
    static constexpr std::int64_t kMediaServicesWereReset = -11819;

    std::string domain;
    std::int64_t code = 0;
    std::string description;
    // The user (or a newer export) stopped the render.
    bool isCancellation = false;
    // The render's writes stopped on a full disk or a refused folder; for a
    // save into the Pictures or Videos folder, that folder's refusal.
    ExportStorageFailure storage;

    static ExportError missingExportFile(const std::filesystem::path& file);
    static ExportError cancelled();

    bool isMediaServicesReset() const { return domain == kMediaServicesDomain && code == kMediaServicesWereReset; }

    friend bool operator==(const ExportError&, const ExportError&) = default;
};

} // namespace tw
