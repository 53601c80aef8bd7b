#pragma once

#include "Common/Utils/MediaImport/Records/MediaImportSource.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/JsonFwd.h"
#include "Platform/Foundation/JsonReader.h"
#include "Platform/Foundation/UUID.h"

#include <optional>
#include <string>
#include <string_view>

namespace tw {

// The record of one parked import, stored beside its media file as <id>.json.
struct PendingImport {
    UUID id;
    std::string fileName;         // the media file inside the store directory, <id>.<ext>
    std::string originalFileName; // the name it was handed in under
    std::string uti;
    bool isVideo = false;
    MediaImportSource source = MediaImportSource::files;
    std::optional<std::string> sourceApp;
    Date createdAt;

    // One compact object, dates in seconds since 2001; "sourceApp" only when
    // known. Fails, naming the field, for a createdAt that is not finite or a
    // fileName that is not a bare file name, rather than write a record that
    // could not be read back.
    json::Result<std::string> encode() const;
    Json toJson() const;

    // Every key but "sourceApp" is required; unknown keys are ignored. Other
    // programs of the app group write these records too, so a fileName that
    // could reach outside the store directory is refused.
    static json::Result<PendingImport> decode(std::string_view text);
    static json::Result<PendingImport> fromJson(const Json& object);

    friend bool operator==(const PendingImport&, const PendingImport&) = default;
};

} // namespace tw
