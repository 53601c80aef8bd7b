#pragma once

#include "Common/Utils/MediaImport/MediaImportError.h"
#include "Common/Utils/MediaImport/Records/PendingImportError.h"
#include "Platform/Foundation/FileError.h"
#include "Platform/Foundation/JsonFwd.h"

#include <string>
#include <variant>

namespace tw {

// The device lacks room for a copy that cannot be cloned. It has no text of
// its own: the import flow words it.
enum class FilesImportError { insufficientFreeSpace };

// The import was cancelled (before, during or after the copy).
struct ImportCancelled {
    friend bool operator==(const ImportCancelled&, const ImportCancelled&) = default;
};

// Why one picked file did not reach the pending-import store: not a photo or
// video, a clip without a readable picture, no room, cancelled, or the file
// system's or the store's error (the copy's own errno included, so a full
// volume mid-copy is FileErrorCode::noSpace, not insufficientFreeSpace).
using FilesImportFailure =
    std::variant<PendingImportError, MediaImportError, FilesImportError, ImportCancelled, FileError, JsonError>;

std::string describe(const FilesImportFailure& failure);

} // namespace tw
