#pragma once

#include "Persistence/Codecs/JsonDecoder.h"
#include "Persistence/Codecs/JsonEncoder.h"
#include "Rendering/Crop/CropState.h"

#include <optional>

namespace tw {

// The crop's document: {"version": 1, "crop": {...}} (see CropStateJson.h).
struct CropCodec {
    JsonEncoder encoder;
    JsonDecoder decoder;

    // No bytes for a crop that changes nothing and has no aspect chosen; the
    // guides and swap flags alone are not worth storing.
    json::Result<std::optional<Bytes>> encode(const CropState& crop) const;
    // Absent bytes give CropState::identity().
    json::Result<CropState> decode(const std::optional<Bytes>& bytes) const;

    static bool isStored(const CropState& crop);
    static Json makeDocument(const CropState& crop);
    static json::Result<CropState> readDocument(const Json& document);
};

} // namespace tw
