#pragma once

#include "Video/ExportOptions/ProExportSettings.h"
#include "Video/ExportOptions/VideoQuality.h"
#include "Video/ExportOptions/VideoSize.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// How one clip of a batch is written under the batch's options.
struct BatchExportPlan {
    VideoQuality quality = VideoQuality::p1080;
    // Only for the pro tab.
    std::optional<ProExportSettings> proSettings;
    VideoSize outputSize;
    std::int64_t estimatedBytes = 0;

    // "1920x1080", and " · HEVC" (or H.264, ProRes) on the pro tab.
    std::string resolutionText() const;

    friend bool operator==(const BatchExportPlan&, const BatchExportPlan&) = default;
};

// "HEVC", "H.264", "ProRes".
std::string_view codecDisplayName(ProExportCodec codec);

} // namespace tw
