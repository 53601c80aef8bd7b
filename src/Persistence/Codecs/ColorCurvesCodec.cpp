/*
 * Turns tone curves into a JSON document and back. Writing lists the channels in the order of the
 * map, each with its points in their given order. Reading starts from the default curves and
 * replaces the points of each known channel the document names. encode and decode only add the
 * step between document and bytes.
 */
#include "Persistence/Codecs/ColorCurvesCodec.h"

#include "Persistence/Codecs/CodecJson.h"
#include "Platform/Foundation/Json.h"

#include <string>
#include <vector>

namespace tw {

namespace {

Json channelObject(CurveChannel channel, const std::vector<CurvePoint>& points) {
    Json list = Json::array();
    for (const CurvePoint& point : points) {
        Json object = Json::object();
        object["x"] = point.x;
        object["y"] = point.y;
        list.push_back(std::move(object));
    }
    Json object = Json::object();
    object["channel"] = std::string(rawValue(channel));
    object["points"] = std::move(list);
    return object;
}

// Both keys are required, and no range is checked here.
json::Result<CurvePoint> readPoint(const Json& element) {
    auto x = json::readDouble(element, "x");
    if (!x) return std::unexpected(x.error());
    auto y = json::readDouble(element, "y");
    if (!y) return std::unexpected(y.error());
    return CurvePoint(*x, *y);
}

// Reads one channel object whole, even one whose name is then skipped.
json::Result<void> applyChannel(const Json& element, CurvePointsByChannel& curves) {
    auto name = json::readString(element, "channel");
    if (!name) return std::unexpected(name.error());
    auto slot = json::member(element, "points");
    if (!slot) return std::unexpected(slot.error());
    // The points are read into a list of their own, so a bad point fails the whole document and no
    // channel ends up with half its points.
    auto points = codecjson::underKey(json::asArrayOf<CurvePoint>(**slot, readPoint), "points");
    if (!points) return std::unexpected(points.error());
    // The list is replaced, not added to: if a channel appears twice, the later entry wins.
    if (auto channel = curveChannelFromRawValue(*name)) curves[*channel] = std::move(*points);
    return {};
}

} // namespace

Json ColorCurvesCodec::makeDocument(const CurvePointsByChannel& curves) {
    Json channels = Json::array();
    for (const auto& [channel, points] : curves) channels.push_back(channelObject(channel, points));
    Json document = Json::object();
    document["channels"] = std::move(channels);
    return document;
}

json::Result<CurvePointsByChannel> ColorCurvesCodec::readDocument(const Json& document) {
    auto slot = json::member(document, "channels");
    if (!slot) return std::unexpected(slot.error());
    CurvePointsByChannel curves = defaultCurves();
    // curves is changed in place as the elements are read, but a failure returns the error alone,
    // so half-applied curves never get out. A bad point in the second channel is reported under
    // "\"channels\": [1]: \"points\": ".
    auto read = codecjson::forEachElement(**slot, [&](const Json& element) { return applyChannel(element, curves); });
    if (!read) return std::unexpected(codecjson::withKey(std::move(read.error()), "channels"));
    return curves;
}

json::Result<Bytes> ColorCurvesCodec::encode(const CurvePointsByChannel& curves) const {
    return encoder.encode(makeDocument(curves));
}

json::Result<CurvePointsByChannel> ColorCurvesCodec::decode(const std::optional<Bytes>& bytes) const {
    return codecjson::decodeOr(decoder, bytes, defaultCurves(), readDocument);
}

} // namespace tw
