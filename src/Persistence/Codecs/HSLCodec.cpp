/*
 * Converts per-band hue, saturation and luminance adjustments to a JSON document and back. Both
 * directions use the same inertness test, so a band that does nothing leaves no trace in the file
 * or in the dictionary. Reading applies the entries one after another to a single dictionary,
 * which makes their order matter when a band appears twice.
 */
#include "Persistence/Codecs/HSLCodec.h"

#include "Persistence/Codecs/CodecJson.h"
#include "Platform/Foundation/Json.h"

#include <cmath>
#include <string>

namespace tw {

namespace {

// NaN is not below the threshold, so a broken band is written (and refused).
bool isInert(const HSLBandValues& values) {
    // All three must be inside the limit, and the limit itself is outside: a hue of 0.009 alone is
    // inert, while 0.01 or -5 is not.
    return std::fabs(values.hue) < 0.01 && std::fabs(values.saturation) < 0.01 && std::fabs(values.luminance) < 0.01;
}

Json bandObject(HSLBand band, const HSLBandValues& values) {
    Json object = Json::object();
    object["band"] = std::string(rawValue(band));
    object["hue"] = values.hue;
    object["saturation"] = values.saturation;
    object["luminance"] = values.luminance;
    return object;
}

json::Result<void> applyBand(const Json& element, HSLBandDictionary& bands) {
    auto name = json::readString(element, "band");
    if (!name) return std::unexpected(name.error());
    HSLBandValues values;
    for (auto [key, field] : {std::pair{"hue", &values.hue}, std::pair{"saturation", &values.saturation},
                              std::pair{"luminance", &values.luminance}}) {
        auto number = json::readDouble(element, key);
        if (!number) return std::unexpected(number.error());
        *field = *number;
    }
    // Looked up after the numbers are read, so an unknown band is skipped only if its values are
    // well formed.
    const auto band = hslBandFromRawValue(*name);
    if (!band) return {};
    // The last entry for a band wins, even an inert one: Red with hue 20 followed by Red with all
    // zeros leaves no Red entry.
    if (isInert(values)) bands.erase(*band);
    else bands[*band] = values;
    return {};
}

} // namespace

Json HSLCodec::makeDocument(const HSLAdjustments& adjustments) {
    Json list = Json::array();
    // Walks the fixed band list instead of the dictionary, so the written order does not depend on
    // how the dictionary is ordered.
    for (HSLBand band : allHSLBands()) {
        const auto entry = adjustments.bands.find(band);
        const HSLBandValues values = entry == adjustments.bands.end() ? HSLBandValues{} : entry->second;
        if (!isInert(values)) list.push_back(bandObject(band, values));
    }
    Json document = Json::object();
    document["bands"] = std::move(list);
    return document;
}

json::Result<HSLAdjustments> HSLCodec::readDocument(const Json& document) {
    auto slot = json::member(document, "bands");
    if (!slot) return std::unexpected(slot.error());
    HSLAdjustments adjustments;
    auto read = codecjson::forEachElement(**slot, [&](const Json& element) { return applyBand(element, adjustments.bands); });
    if (!read) return std::unexpected(codecjson::withKey(std::move(read.error()), "bands"));
    return adjustments;
}

json::Result<Bytes> HSLCodec::encode(const HSLAdjustments& adjustments) const {
    return encoder.encode(makeDocument(adjustments));
}

json::Result<HSLAdjustments> HSLCodec::decode(const std::optional<Bytes>& bytes) const {
    return codecjson::decodeOr(decoder, bytes, HSLAdjustments::neutral(), readDocument);
}

} // namespace tw
