#include "Common/Utils/MediaImport/LogDetection/SourceLogDetection.h"

#include "Common/Utils/MediaImport/LogDetection/DJILogDetector.h"
#include "Common/Utils/MediaImport/LogDetection/Insta360LogDetection.h"
#include "Common/Utils/MediaImport/LogDetection/SonyLogDetection.h"

namespace tw {

namespace {

std::optional<CurrentBaseLog> appleLogOfFirstVideoTrack(const std::vector<AssetTrack>& videoTracks) {
    for (const FormatDescription& description : videoTracks.front().formatDescriptions)
        if (auto log = appleLogProfile(description)) return log;
    return std::nullopt;
}

CurrentBaseLog baseLog(std::optional<DJILogProfile> profile) {
    if (!profile) return CurrentBaseLog::regular;
    switch (*profile) {
    case DJILogProfile::dLogM: return CurrentBaseLog::dLogM;
    case DJILogProfile::dLog2: return CurrentBaseLog::pocket4DLog2;
    case DJILogProfile::dLog: return CurrentBaseLog::pocket4DLog;
    }
    return CurrentBaseLog::regular;
}

} // namespace

std::optional<CurrentBaseLog> appleLogProfile(const FormatDescription& description) {
    const auto value = description.extensions.find(std::string(logTransferFunctionKey));
    if (value == description.extensions.end()) return std::nullopt;
    if (value->second.find(appleLogTransferFunction) != std::string::npos) return CurrentBaseLog::appleLog;
    if (value->second.find(appleLog2TransferFunction) != std::string::npos) return CurrentBaseLog::appleLog2;
    return std::nullopt;
}

std::expected<CurrentBaseLog, LogDetectionError> detectBaseLog(const Asset& asset) {
    const auto videoTracks = asset.tracks(MediaType::video);
    if (videoTracks.empty()) return CurrentBaseLog::regular;
    if (auto log = appleLogOfFirstVideoTrack(videoTracks)) return *log;
    const std::filesystem::path& url = asset.url();
    if (url.empty()) return CurrentBaseLog::regular;
    if (auto log = detectInsta360Log(url)) return *log;
    if (auto log = detectSonyLog(url)) return *log;
    const auto drone = DJILogDetector::detect(url);
    if (!drone) return std::unexpected(drone.error());
    return baseLog(drone->profile);
}

std::optional<CurrentBaseLog> detectAppleLog(const Asset& asset) {
    const auto videoTracks = asset.tracks(MediaType::video);
    if (videoTracks.empty()) return std::nullopt;
    return appleLogOfFirstVideoTrack(videoTracks);
}

} // namespace tw
