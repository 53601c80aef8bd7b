#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/PanelValueCoding.h"

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonReader.h"

#include <string>

namespace tw::panelcoding {

namespace {

// Reads three numbers under three keys into a record, or the first failure.
template <typename T>
Result<T> decodeTriple(const Json& json, const char* k0, const char* k1, const char* k2) {
    auto a = json::readDouble(json, k0);
    if (!a) return std::unexpected(a.error());
    auto b = json::readDouble(json, k1);
    if (!b) return std::unexpected(b.error());
    auto c = json::readDouble(json, k2);
    if (!c) return std::unexpected(c.error());
    return T{*a, *b, *c};
}

template <typename T, typename FromRaw>
Result<T> decodeRaw(const Json& json, FromRaw fromRaw, const char* what) {
    auto text = json::asString(json);
    if (!text) return std::unexpected(text.error());
    if (auto value = fromRaw(*text)) return *value;
    return std::unexpected(JsonError::make(JsonErrorCode::invalidValue, std::string("not a ") + what + ": \"" + *text + "\""));
}

Result<ColorWheelValues> wheelAt(const Json& json, const char* key) {
    auto member = json::member(json, key);
    if (!member) return std::unexpected(member.error());
    auto wheel = decodeColorWheelValues(**member);
    if (!wheel) return std::unexpected(JsonError::make(wheel.error().code, std::string(key) + "." + wheel.error().message));
    return wheel;
}

} // namespace

Json encode(HSLBand band) { return std::string(rawValue(band)); }

Json encode(const HSLBandValues& values) {
    return Json{{"hue", values.hue}, {"saturation", values.saturation}, {"luminance", values.luminance}};
}

Json encode(const HSLAdjustments& adjustments) {
    Json list = Json::array();
    for (const auto& [band, values] : adjustments.bands) {
        list.push_back(encode(band));
        list.push_back(encode(values));
    }
    return Json{{"bands", std::move(list)}};
}

Json encode(ColorWheelBand band) { return std::string(rawValue(band)); }

Json encode(const ColorWheelValues& values) {
    return Json{{"hue", values.hue}, {"strength", values.strength}, {"luminance", values.luminance}};
}

Json encode(const ColorWheelsAdjustments& adjustments) {
    return Json{{"shadows", encode(adjustments.shadows)},
                {"midtones", encode(adjustments.midtones)},
                {"highlights", encode(adjustments.highlights)},
                {"global", encode(adjustments.global)}};
}

Result<HSLBand> decodeHSLBand(const Json& json) { return decodeRaw<HSLBand>(json, hslBandFromRawValue, "HSL band"); }

Result<HSLBandValues> decodeHSLBandValues(const Json& json) {
    if (auto object = json::asObject(json); !object) return std::unexpected(object.error());
    return decodeTriple<HSLBandValues>(json, "hue", "saturation", "luminance");
}

Result<HSLAdjustments> decodeHSLAdjustments(const Json& json) {
    if (auto object = json::asObject(json); !object) return std::unexpected(object.error());
    auto member = json::member(json, "bands");
    if (!member) return std::unexpected(member.error());
    auto list = json::asArray(**member);
    if (!list) return std::unexpected(list.error());
    const Json& items = **list;
    if (items.size() % 2 != 0)
        return std::unexpected(JsonError::make(JsonErrorCode::invalidValue, "bands: a key without a value"));
    HSLAdjustments adjustments;
    for (std::size_t i = 0; i < items.size(); i += 2) {
        auto band = decodeHSLBand(items[i]);
        if (!band) return std::unexpected(JsonError::make(band.error().code, "bands[" + std::to_string(i) + "]: " + band.error().message));
        auto values = decodeHSLBandValues(items[i + 1]);
        if (!values)
            return std::unexpected(
                JsonError::make(values.error().code, "bands[" + std::to_string(i + 1) + "]: " + values.error().message));
        adjustments.bands[*band] = *values;
    }
    return adjustments;
}

Result<ColorWheelBand> decodeColorWheelBand(const Json& json) {
    return decodeRaw<ColorWheelBand>(json, colorWheelBandFromRawValue, "colour-wheel band");
}

Result<ColorWheelValues> decodeColorWheelValues(const Json& json) {
    if (auto object = json::asObject(json); !object) return std::unexpected(object.error());
    return decodeTriple<ColorWheelValues>(json, "hue", "strength", "luminance");
}

Result<ColorWheelsAdjustments> decodeColorWheelsAdjustments(const Json& json) {
    if (auto object = json::asObject(json); !object) return std::unexpected(object.error());
    ColorWheelsAdjustments adjustments;
    for (ColorWheelBand band : allColorWheelBands()) {
        const std::string key(rawValue(band));
        auto wheel = wheelAt(json, key.c_str());
        if (!wheel) return std::unexpected(wheel.error());
        adjustments[band] = *wheel;
    }
    return adjustments;
}

} // namespace tw::panelcoding
