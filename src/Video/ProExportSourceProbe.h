#pragma once

#include "Platform/Media/Asset.h"
#include "Rendering/Crop/CropState.h"
#include "Video/ExportOptions/ProExportSource.h"
#include "Video/Trim/TrimRange.h"

#include <optional>

namespace tw {

// Measures a source for the export options: the first video track's size as
// shown, through the crop; its rate (30 when unknown); the trim's length, else
// the clip's; HDR and 10-bit from its colour tags; the first audio track's
// rate. None for an asset without video. Everything else falls back rather
// than fails, so a readable clip always gives a value.
std::optional<ProExportSource> probeProExportSource(const Asset& asset, const std::optional<TrimRange>& trim,
                                                    const CropState& crop);

} // namespace tw
