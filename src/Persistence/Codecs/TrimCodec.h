#pragma once

#include "Persistence/Codecs/JsonDecoder.h"
#include "Persistence/Codecs/JsonEncoder.h"
#include "Video/Trim/TrimRange.h"

#include <cstdint>
#include <optional>

namespace tw {

// The trim's document: {"version": 1, "trim": {...}} (see TrimRange::toJson).
struct TrimCodec {
    struct Document {
        std::int64_t version = 1;
        TrimRange trim;
    };

    JsonEncoder encoder;
    JsonDecoder decoder;

    // No trim, no bytes.
    json::Result<std::optional<Bytes>> encode(const std::optional<TrimRange>& trim) const;
    // Absent bytes give no trim.
    json::Result<std::optional<TrimRange>> decode(const std::optional<Bytes>& bytes) const;

    static Json makeDocument(const TrimRange& trim);
    static json::Result<Document> readDocument(const Json& document);
};

} // namespace tw
