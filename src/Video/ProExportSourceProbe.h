#pragma once

#include "Platform/Media/Asset.h"
#include "Rendering/Crop/CropState.h"
#include "Video/ExportEncoderProbe.h"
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

// The same for the export options and the batch export, which then ask the
// encoders about the clip's sizes on the thread that shows them. Beyond 4K
// every answer is a trial open of an encoder, so those are worked out here,
// on the probing thread, and the options find them cached.
std::optional<ProExportSource> probeProExportSourceWarmingEncoders(const Asset& asset,
                                                                   const std::optional<TrimRange>& trim,
                                                                   const CropState& crop,
                                                                   ExportEncoderProbe& encoders);

} // namespace tw
