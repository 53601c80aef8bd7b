#pragma once

#include "Platform/Media/Asset.h"
#include "Rendering/Crop/CropState.h"
#include "Video/ExportOptions/ProExportSource.h"
#include "Video/Trim/TrimRange.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace tw {

// What the options card measures on appearance: the free space where exports
// are written, and the facts of the edited clip. Both block; the reducer calls
// them from its effect.
struct ExportOptionClient {
    std::function<std::optional<std::int64_t>()> freeDiskSpace;
    std::function<std::optional<ProExportSource>(const Asset&, const std::optional<TrimRange>&, const CropState&)>
        probe;

    // The volume of the app's documents folder, and the video engine's probe.
    static ExportOptionClient live();
};

// The `exportOptionClient` dependency. No test value: a test says what the
// disk and the clip report.
struct ExportOptionClientKey {
    using Value = ExportOptionClient;
    static constexpr std::string_view name = "exportOptionClient";
    static Value liveValue() { return ExportOptionClient::live(); }
};

} // namespace tw
