#pragma once

#include <filesystem>
#include <string>

namespace tw {

enum class MediaErrorCode {
    fileNotFound,
    unreadableFile,        // not a container FFmpeg can open, or damaged beyond reading
    noSuchTrack,
    decoderUnavailable,
    decodeFailed,
    encoderUnavailable,
    encoderRejectedSettings,
    writeFailed,
    invalidArgument,
    invalidState,
    cancelled,
};

// What went wrong, with which file; `detail` carries the library's own words.
struct MediaError {
    MediaErrorCode code = MediaErrorCode::invalidState;
    std::filesystem::path file;
    std::string detail;

    // "cannot decode '/x/clip.mov': Invalid data found when processing input"
    std::string description() const;
};

const char* mediaErrorCodeName(MediaErrorCode code);

} // namespace tw
