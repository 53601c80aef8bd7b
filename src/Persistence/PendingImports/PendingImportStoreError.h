#pragma once

#include "Common/Utils/MediaImport/Records/PendingImportError.h"
#include "Platform/Foundation/FileError.h"
#include "Platform/Foundation/JsonFwd.h"

#include <string>
#include <variant>

namespace tw {

// Why a file could not be placed: not a photo or video, or the file system's
// or the record's own error, passed on unchanged.
using PendingImportStoreError = std::variant<PendingImportError, FileError, JsonError>;

std::string describe(const PendingImportStoreError& error);

} // namespace tw
