#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/HSLAdjustments.h"
#include "Persistence/Codecs/JsonDecoder.h"
#include "Persistence/Codecs/JsonEncoder.h"

#include <optional>

namespace tw {

// The HSL document: {"bands": [{"band": "Red", "hue", "saturation", "luminance"}, ...]},
// bands in hue order. A band whose three values are all below 0.01 in
// magnitude does nothing, so it is neither written nor kept when read.
struct HSLCodec {
    JsonEncoder encoder;
    JsonDecoder decoder;

    json::Result<Bytes> encode(const HSLAdjustments& adjustments) const;
    // Absent bytes give no bands; unknown band names are skipped.
    json::Result<HSLAdjustments> decode(const std::optional<Bytes>& bytes) const;

    static Json makeDocument(const HSLAdjustments& adjustments);
    static json::Result<HSLAdjustments> readDocument(const Json& document);
};

} // namespace tw
