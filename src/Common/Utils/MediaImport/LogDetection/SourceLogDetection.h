#pragma once

#include "Common/Utils/MediaImport/LogDetection/LogDetectionError.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/FormatDescription.h"
#include "Rendering/CurrentBaseLog.h"

#include <expected>
#include <optional>
#include <string_view>

namespace tw {

// The format-description extension that names a log curve, and the two
// values that name Apple Log and Apple Log 2.
inline constexpr std::string_view logTransferFunctionKey = "LogTransferFunction";
inline constexpr std::string_view appleLogTransferFunction = "com.apple.rec2020.apple-log";
inline constexpr std::string_view appleLog2TransferFunction = "com.apple.apple-wide-gamut.apple-log";

// `appleLog` or `appleLog2` when the description's log transfer function names one.
std::optional<CurrentBaseLog> appleLogProfile(const FormatDescription& description);

// The profile a clip was shot in: Apple Log from the first video track's
// format descriptions, then, for a clip in a file, the action-camera trailer,
// the camera XML and the drone metadata, in that order. A clip without a video
// track is `regular`. The drone stage's errors come back as they are, so an
// ordinary clip that matched nothing ends in `noDJMDTrack` (or `notAnMP4`);
// callers that want a profile in every case take `regular` for an error.
// Blocks while it reads the file.
std::expected<CurrentBaseLog, LogDetectionError> detectBaseLog(const Asset& asset);

// Apple Log alone, from the format descriptions; no file access.
std::optional<CurrentBaseLog> detectAppleLog(const Asset& asset);

} // namespace tw
