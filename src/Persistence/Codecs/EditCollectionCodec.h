#pragma once

#include "Persistence/Codecs/JsonDecoder.h"
#include "Persistence/Codecs/JsonEncoder.h"
#include "Rendering/EditCollection.h"

#include <optional>
#include <vector>

namespace tw {

// The edit collection's document: a JSON array with one object per entry, in
// list order. Documents of older builds are brought up to date on reading: a
// temperature written on the legacy scale is re-mapped, and entries without
// blur settings get the blur defaults. Every entry written carries
// "temperatureScale" 2, so a document is re-mapped once at most.
struct EditCollectionCodec {
    JsonEncoder encoder;
    JsonDecoder decoder;

    json::Result<Bytes> encode(const std::vector<EditCollection>& edits) const;
    // Absent bytes give the empty list. Entries naming no tool are dropped;
    // anything else malformed fails the whole document.
    json::Result<std::vector<EditCollection>> decode(const std::optional<Bytes>& bytes) const;

    // The document as a JSON value, for files that embed it.
    static Json makeDocument(const std::vector<EditCollection>& edits);
    static json::Result<std::vector<EditCollection>> readDocument(const Json& document);
};

} // namespace tw
