#pragma once

#include "Common/Utils/MediaImport/LogDetection/DJIDetectError.h"
#include "Common/Utils/MediaImport/LogDetection/DJIVideoInfo.h"
#include "Common/Utils/MediaImport/LogDetection/LogDetectionError.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <vector>

// Reads the camera model and colour mode from the timed metadata track
// ("djmd") that the drone maker's cameras write into their MP4 clips.
namespace tw::DJILogDetector {

// A metadata sample holds a few hundred bytes; a larger claim is a damaged or
// hostile table and is not copied out of the file.
inline constexpr std::uint64_t largestMetadataSample = 16u << 20;

// Maps the file read-only (nothing is copied but the one sample) and decodes
// its first metadata sample. A file that cannot be opened gives its FileError.
std::expected<DJIVideoInfo, LogDetectionError> detect(const std::filesystem::path& url);

// The bytes of the first sample of the first metadata track that has samples;
// a sample past the end of the file or above `largestMetadataSample` is
// `malformedContainer`.
std::expected<std::vector<std::uint8_t>, DJIDetectError> metadataSample(std::span<const std::uint8_t> file);

// Missing or malformed data leaves fields absent; never fails.
DJIVideoInfo videoInfo(std::span<const std::uint8_t> sample);

} // namespace tw::DJILogDetector
