#pragma once

#include "Common/Utils/MediaImport/LogDetection/DJIDetectError.h"
#include "Platform/Foundation/FileError.h"

#include <string>
#include <variant>

namespace tw {

// Why a detection gave no profile: the clip file could not be read, or the
// drone stage (the last one) found nothing it could use. Callers that want a
// profile in every case take `regular` for any of these.
using LogDetectionError = std::variant<FileError, DJIDetectError>;

std::string description(const LogDetectionError& error);

} // namespace tw
