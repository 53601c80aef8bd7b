#pragma once

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportState.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tw {

// The texts and figures the sheet derives from the state, localised.
namespace batch_export_texts {

// "2, 5 and 7": the desktop has no locale list formatter, so the conjunction is a localised word.
std::string joinedList(std::span<const std::int64_t> numbers);
// "Clip 3", "all photos", "clips 2, 5 and 7" ...
std::string subjectText(const BatchExportState& state, std::span<const std::int64_t> numbers);
// Why some items will not get the pro codec or size asked for; none on the standard tab.
std::optional<std::string> codecNoteText(const BatchExportState& state);

struct TypicalBitrate {
    std::int64_t bitsPerSecond = 0;
    // The items' bitrates are not all the same.
    bool differs = false;
    // "12.5 Mbps".
    std::string text() const;
};
// The middle pro bitrate of the included items; none without a pro plan.
std::optional<TypicalBitrate> typicalBitrate(const BatchExportState& state);

// 0...1, each item weighted by its length (at least one second).
double overallFraction(const BatchExportState& state);

} // namespace batch_export_texts

} // namespace tw
