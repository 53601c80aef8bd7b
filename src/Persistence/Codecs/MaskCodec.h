#pragma once

#include "Persistence/Codecs/JsonDecoder.h"
#include "Persistence/Codecs/JsonEncoder.h"
#include "Rendering/Masks/Mask.h"

#include <optional>
#include <vector>

namespace tw {

// The masks' document: {"version": 1, "masks": [mask, ...]} (see MaskJson.h).
struct MaskCodec {
    JsonEncoder encoder;
    JsonDecoder decoder;

    // No bytes for an empty list.
    json::Result<std::optional<Bytes>> encode(const std::vector<Mask>& masks) const;
    // Absent bytes give an empty list.
    json::Result<std::vector<Mask>> decode(const std::optional<Bytes>& bytes) const;

    static Json makeDocument(const std::vector<Mask>& masks);
    static json::Result<std::vector<Mask>> readDocument(const Json& document);
};

} // namespace tw
