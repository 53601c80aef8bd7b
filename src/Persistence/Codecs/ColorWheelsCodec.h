#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/ColorWheelsAdjustments.h"
#include "Persistence/Codecs/JsonDecoder.h"
#include "Persistence/Codecs/JsonEncoder.h"

#include <optional>

namespace tw {

// The colour wheels' document: {"version": 1, "bands": [{"band": "shadows",
// "hue", "strength", "luminance"}, ...]}. A wheel without strength or
// luminance does nothing whatever its hue, so it is not written.
struct ColorWheelsCodec {
    JsonEncoder encoder;
    JsonDecoder decoder;

    json::Result<Bytes> encode(const ColorWheelsAdjustments& wheels) const;
    // Absent bytes give the neutral wheels; unknown wheel names are skipped.
    json::Result<ColorWheelsAdjustments> decode(const std::optional<Bytes>& bytes) const;

    static Json makeDocument(const ColorWheelsAdjustments& wheels);
    static json::Result<ColorWheelsAdjustments> readDocument(const Json& document);
};

} // namespace tw
