#pragma once

#include "Rendering/CurrentBaseLog.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace tw {

// "meta" payloads above this size are passed over unread.
inline constexpr std::uint64_t largestCameraMetaPayload = 1048576;

// `sonySLog3Cine` or `sonySLog2` from the capture gamma the camera recorded
// in its NonRealTimeMeta XML. Never fails: any file error is none.
std::optional<CurrentBaseLog> detectSonyLog(const std::filesystem::path& url);

// The XML document inside the file's first top-level "meta" box that holds
// one, from "<NonRealTimeMeta" to "</NonRealTimeMeta>". Only box headers and
// "meta" payloads up to 1 MiB are read.
std::optional<std::vector<std::uint8_t>> nonRealTimeMetaXML(const std::filesystem::path& url);

} // namespace tw
