#pragma once

#include <cstdint>
#include <optional>

namespace tw {

// What the loader shows while a picked item is imported.
struct PickerImportStatus {
    bool isICloud = false;             // fetched from the cloud library
    std::optional<double> progress;    // 0...1 once known
    std::optional<std::int64_t> fileSize;
    bool showsDetail = false;          // the loader's size and progress line
    bool isPhoto = false;

    // An unknown progress differs from a progress of 0.
    friend bool operator==(const PickerImportStatus&, const PickerImportStatus&) = default;
};

} // namespace tw
