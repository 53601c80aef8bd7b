#include "Platform/Media/MediaError.h"

#include <cerrno>

namespace tw {

const char* mediaErrorCodeName(MediaErrorCode code) {
    switch (code) {
    case MediaErrorCode::fileNotFound: return "file not found";
    case MediaErrorCode::unreadableFile: return "cannot read media file";
    case MediaErrorCode::noSuchTrack: return "no such track";
    case MediaErrorCode::decoderUnavailable: return "no decoder";
    case MediaErrorCode::decodeFailed: return "cannot decode";
    case MediaErrorCode::encoderUnavailable: return "no encoder";
    case MediaErrorCode::encoderRejectedSettings: return "encoder rejected the settings for";
    case MediaErrorCode::writeFailed: return "cannot write";
    case MediaErrorCode::outOfSpace: return "no space left to write";
    case MediaErrorCode::notWritable: return "not allowed to write";
    case MediaErrorCode::invalidArgument: return "invalid argument for";
    case MediaErrorCode::invalidState: return "invalid state for";
    case MediaErrorCode::cancelled: return "cancelled";
    }
    return "media error";
}

MediaErrorCode writeFailureCode(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: return MediaErrorCode::outOfSpace;
    case EACCES:
    case EPERM:
    case EROFS: return MediaErrorCode::notWritable;
    default: return MediaErrorCode::writeFailed;
    }
}

std::string MediaError::description() const {
    std::string text = mediaErrorCodeName(code);
    if (!file.empty()) text += " '" + file.string() + "'";
    if (!detail.empty()) text += ": " + detail;
    return text;
}

} // namespace tw
