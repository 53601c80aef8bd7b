#include "Common/Utils/MediaImport/LogDetection/LogDetectionError.h"

namespace tw {

const char* djiDetectErrorName(DJIDetectError error) {
    switch (error) {
    case DJIDetectError::notAnMP4: return "notAnMP4";
    case DJIDetectError::noDJMDTrack: return "noDJMDTrack";
    case DJIDetectError::malformedContainer: return "malformedContainer";
    }
    return "unknown";
}

std::string description(const LogDetectionError& error) {
    if (const auto* file = std::get_if<FileError>(&error)) return file->message;
    return std::string("no drone metadata: ") + djiDetectErrorName(std::get<DJIDetectError>(error));
}

} // namespace tw
