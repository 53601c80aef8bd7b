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
    outOfSpace,  // a write the disk or the user's quota had no room for
    notWritable, // the output's folder or volume refuses the write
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

// The code of a write that failed with this errno value: a full disk and a
// refused write are told apart from other write failures, so the user can be
// told what to do about them.
MediaErrorCode writeFailureCode(int error);

} // namespace tw
