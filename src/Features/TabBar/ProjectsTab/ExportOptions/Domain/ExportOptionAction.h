#pragma once

#include "Video/ExportOptions/ExportOptionsTab.h"
#include "Video/ExportOptions/ProExportSettings.h"
#include "Video/ExportOptions/ProExportSource.h"
#include "Video/ExportOptions/VideoQuality.h"

#include <cstdint>
#include <optional>
#include <variant>

namespace tw {

namespace export_option_action {

struct tabSelected { ExportOptionsTab tab; };
// The standard tab's quality.
struct qualitySelected { VideoQuality quality; };
// The pro tab's resolution.
struct resolutionSelectedPro { VideoQuality resolution; };
struct codecSelected { ProExportCodec codec; };
// The bitrate slider's position, 0...1.
struct bitrateSliderMoved { double position; };
struct diskSpaceLoaded { std::optional<std::int64_t> bytes; };
struct sourceProbed { ProExportSource source; };
struct onAppear {};
// The presenting editor closes the card.
struct dismiss {};
// The presenting editor reads the choice and starts the export.
struct exportTapped {};

} // namespace export_option_action

using ExportOptionAction =
    std::variant<export_option_action::tabSelected, export_option_action::qualitySelected,
                 export_option_action::resolutionSelectedPro, export_option_action::codecSelected,
                 export_option_action::bitrateSliderMoved, export_option_action::diskSpaceLoaded,
                 export_option_action::sourceProbed, export_option_action::onAppear, export_option_action::dismiss,
                 export_option_action::exportTapped>;

} // namespace tw
