#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/CurveChannel.h"
#include "Persistence/Codecs/JsonDecoder.h"
#include "Persistence/Codecs/JsonEncoder.h"

#include <optional>

namespace tw {

// The tone curves' document: {"channels": [{"channel": "Red", "points": [{"x", "y"}, ...]}, ...]}.
// Point ids are not stored; points read back get fresh ones.
struct ColorCurvesCodec {
    JsonEncoder encoder;
    JsonDecoder decoder;

    json::Result<Bytes> encode(const CurvePointsByChannel& curves) const;
    // Absent bytes give defaultCurves(). Channels the document does not name
    // keep the default's points (and ids); unknown channel names are skipped.
    json::Result<CurvePointsByChannel> decode(const std::optional<Bytes>& bytes) const;

    static Json makeDocument(const CurvePointsByChannel& curves);
    static json::Result<CurvePointsByChannel> readDocument(const Json& document);
};

} // namespace tw
