#pragma once

#include "Common/Utils/MediaImport/ImportedMedia.h"
#include "Common/Utils/MediaImport/MediaImportFailure.h"

#include <string>
#include <variant>

namespace tw {

// The result of importing one parked item. Failed items are gone from the
// store for good, so a failure is reported once and never retried.
struct MediaImportOutcome {
    struct imported {
        ImportedMedia media;
    };
    struct failed {
        std::string fileName; // the item's original file name
        MediaImportFailure error;
    };

    std::variant<imported, failed> value;

    const ImportedMedia* importedMedia() const {
        const auto* i = std::get_if<imported>(&value);
        return i ? &i->media : nullptr;
    }
    const failed* failure() const { return std::get_if<failed>(&value); }
};

} // namespace tw
