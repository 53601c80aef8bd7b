#pragma once

#include "Video/ExportOptions/BitrateRange.h"

#include <cstdint>

namespace tw {

// Where a bitrate stands on the logarithmic bitrate slider: the inverse of
// ExportOptionRules::bitrateForSliderPosition, the bitrate first clamped into
// the range. A range without width (or not positive) puts everything at 0.
double bitrateSliderPosition(std::int64_t bitrate, const BitrateRange& range);

} // namespace tw
