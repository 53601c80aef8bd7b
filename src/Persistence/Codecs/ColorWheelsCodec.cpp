/*
 * Turns the colour wheels into a versioned JSON document and back. Writing leaves out wheels too
 * weak to matter, and reading starts from neutral wheels, so a wheel left out comes back neutral.
 * The two sides depend on each other in this: another starting value in the reader would change
 * what a missing wheel means.
 */
#include "Persistence/Codecs/ColorWheelsCodec.h"

#include "Persistence/Codecs/CodecJson.h"
#include "Platform/Foundation/Json.h"

#include <cmath>
#include <string>

namespace tw {

namespace {

// Strength 0.005 with luminance -0.009 is inert, and the wheel's hue is then lost as well; a value
// of exactly 0.01 is enough to keep it. A NaN compares false, so such a wheel is not left out.
bool isInert(const ColorWheelValues& wheel) { return std::fabs(wheel.strength) < 0.01 && std::fabs(wheel.luminance) < 0.01; }

Json bandObject(ColorWheelBand band, const ColorWheelValues& wheel) {
    Json object = Json::object();
    object["band"] = std::string(rawValue(band));
    object["hue"] = wheel.hue;
    object["strength"] = wheel.strength;
    object["luminance"] = wheel.luminance;
    return object;
}

json::Result<void> applyBand(const Json& element, ColorWheelsAdjustments& wheels) {
    auto name = json::readString(element, "band");
    if (!name) return std::unexpected(name.error());
    ColorWheelValues wheel;
    // All three numbers are required, even for a wheel whose name turns out to be unknown.
    for (auto [key, field] : {std::pair{"hue", &wheel.hue}, std::pair{"strength", &wheel.strength},
                              std::pair{"luminance", &wheel.luminance}}) {
        auto number = json::readDouble(element, key);
        if (!number) return std::unexpected(number.error());
        *field = *number;
    }
    // The wheel is set only once it has been read whole. If a name appears twice, the later entry
    // wins.
    if (auto band = colorWheelBandFromRawValue(*name)) wheels[*band] = wheel;
    return {};
}

} // namespace

Json ColorWheelsCodec::makeDocument(const ColorWheelsAdjustments& wheels) {
    Json list = Json::array();
    for (ColorWheelBand band : allColorWheelBands())
        if (!isInert(wheels[band])) list.push_back(bandObject(band, wheels[band]));
    Json document = Json::object();
    document["version"] = 1;
    document["bands"] = std::move(list);
    return document;
}

json::Result<ColorWheelsAdjustments> ColorWheelsCodec::readDocument(const Json& document) {
    // The version must be there and be an integer, but its value does not change how the rest is
    // read.
    if (auto version = codecjson::readVersion(document); !version) return std::unexpected(version.error());
    auto slot = json::member(document, "bands");
    if (!slot) return std::unexpected(slot.error());
    ColorWheelsAdjustments wheels = ColorWheelsAdjustments::neutral();
    auto read = codecjson::forEachElement(**slot, [&](const Json& element) { return applyBand(element, wheels); });
    if (!read) return std::unexpected(codecjson::withKey(std::move(read.error()), "bands"));
    return wheels;
}

json::Result<Bytes> ColorWheelsCodec::encode(const ColorWheelsAdjustments& wheels) const {
    return encoder.encode(makeDocument(wheels));
}

json::Result<ColorWheelsAdjustments> ColorWheelsCodec::decode(const std::optional<Bytes>& bytes) const {
    return codecjson::decodeOr(decoder, bytes, ColorWheelsAdjustments::neutral(), readDocument);
}

} // namespace tw
