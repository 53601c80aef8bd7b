/*
 * Converts masks, with their shape or brush source and their local adjustments, to JSON objects
 * and back. Writing and reading mirror each other through pairs of small functions, and the
 * adjustment pair shares one key table. Reading stops at the first error and wraps it in the
 * enclosing keys on the way out, so the message leads to the bad value. Optional keys fall back to
 * defaults that are set before they are read.
 */
#include "Persistence/Codecs/MaskJson.h"

#include "Persistence/Codecs/CodecJson.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonWriter.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace tw {

namespace {

// Written by localAdjustmentsJson and compared by localAdjustmentsFromJson. Raising it alone would
// send temperatures saved with 2 through the legacy mapping.
constexpr std::int64_t kCurrentTemperatureScale = 2;

// Drives both directions, and its order is the order of the written keys. A field missing here
// would be neither saved nor restored, without any error; a key added here reads as 0 from older
// documents.
constexpr std::array<std::pair<std::string_view, LocalAdjustmentField>, 10> kAdjustmentKeys{{
    {"exposure", LocalAdjustmentField::exposure},
    {"shadows", LocalAdjustmentField::shadows},
    {"highlights", LocalAdjustmentField::highlights},
    {"whites", LocalAdjustmentField::whites},
    {"blacks", LocalAdjustmentField::blacks},
    {"temperature", LocalAdjustmentField::temperature},
    {"tint", LocalAdjustmentField::tint},
    {"contrast", LocalAdjustmentField::contrast},
    {"saturation", LocalAdjustmentField::saturation},
    {"sharpness", LocalAdjustmentField::sharpness},
}};

// Swift-style enum payloads: the case name, then its single unlabelled value under "_0".
Json payload(std::string_view caseName, Json value) {
    Json inner = Json::object();
    inner["_0"] = std::move(value);
    Json object = Json::object();
    object[std::string(caseName)] = std::move(inner);
    return object;
}

Json geometryJson(const MaskGeometry& geometry) {
    Json object = Json::object();
    object["centre"] = codecjson::pair(geometry.centre);
    object["halfSize"] = codecjson::pair(geometry.halfSize);
    object["rotation"] = codecjson::number(geometry.rotation);
    object["shape"] = static_cast<std::uint32_t>(geometry.shape);
    return object;
}

Json strokeJson(const BrushStroke& stroke) {
    Json points = Json::array();
    for (const Float2& point : stroke.points) points.push_back(codecjson::pair(point));
    Json object = Json::object();
    object["points"] = std::move(points);
    object["width"] = codecjson::number(stroke.width);
    object["isEraser"] = stroke.isEraser;
    return object;
}

// Expects one of two alternatives: if the source is not a geometry, std::get throws unless it
// holds strokes, so a new kind of source needs its own branch. A brush without strokes still
// writes its case with an empty array, since the reader demands one of the two keys.
Json sourceJson(const MaskSource& source) {
    if (const auto* geometry = std::get_if<MaskGeometry>(&source)) return payload("shape", geometryJson(*geometry));
    Json strokes = Json::array();
    for (const BrushStroke& stroke : std::get<BrushStrokes>(source)) strokes.push_back(strokeJson(stroke));
    return payload("brush", std::move(strokes));
}

json::Result<MaskGeometry> geometryFromJson(const Json& object) {
    auto centre = codecjson::readFloat2(object, "centre");
    if (!centre) return std::unexpected(centre.error());
    auto halfSize = codecjson::readFloat2(object, "halfSize");
    if (!halfSize) return std::unexpected(halfSize.error());
    auto rotation = json::readFloat(object, "rotation");
    if (!rotation) return std::unexpected(rotation.error());
    auto raw = json::readInt64(object, "shape");
    if (!raw) return std::unexpected(raw.error());
    // Checked before it becomes an enum value, so a stored 3 gives an error that quotes the
    // number.
    const auto shape = maskShapeFromRawValue(*raw);
    if (!shape)
        return std::unexpected(JsonError::make(JsonErrorCode::invalidValue,
                                               "\"shape\": " + std::to_string(*raw) + " is not a mask shape (0, 1 or 2)"));
    return MaskGeometry{*centre, *halfSize, *rotation, *shape};
}

json::Result<BrushStroke> strokeFromJson(const Json& object) {
    auto slot = json::member(object, "points");
    if (!slot) return std::unexpected(slot.error());
    auto points = codecjson::underKey(json::asArrayOf<Float2>(**slot, codecjson::asFloat2), "points");
    if (!points) return std::unexpected(points.error());
    auto width = json::readFloat(object, "width");
    if (!width) return std::unexpected(width.error());
    // The result reports a wrong type, while the optional inside it reports an absent key, which
    // counts as false.
    auto isEraser = json::readOptionalBool(object, "isEraser");
    if (!isEraser) return std::unexpected(isEraser.error());
    return BrushStroke{std::move(*points), *width, isEraser->value_or(false)};
}

// The "_0" value of a case payload object.
json::Result<const Json*> payloadValue(const Json& payloadObject) {
    auto checked = json::asObject(payloadObject);
    if (!checked) return std::unexpected(checked.error());
    return json::member(payloadObject, "_0");
}

json::Result<MaskSource> sourceFromJson(const Json& object) {
    if (auto checked = json::asObject(object); !checked) return std::unexpected(checked.error());
    const auto shape = object.find("shape");
    const auto brush = object.find("brush");
    // The two tests are equal when both keys are absent or both are present, and either case is
    // refused. Other keys are not looked at, so an extra one does no harm.
    if ((shape == object.end()) == (brush == object.end()))
        return std::unexpected(JsonError::make(JsonErrorCode::typeMismatch, "Invalid number of keys found, expected one."));
    if (shape != object.end()) {
        auto value = payloadValue(*shape);
        if (!value) return std::unexpected(codecjson::withKey(std::move(value.error()), "shape"));
        // The inner call adds "_0" and the outer one "shape", matching the nesting of the document
        // from the inside out.
        auto geometry = codecjson::underKey(codecjson::underKey(geometryFromJson(**value), "_0"), "shape");
        if (!geometry) return std::unexpected(geometry.error());
        return MaskSource{*geometry};
    }
    // With no "shape", the check above guarantees that brush points at a member and can be
    // dereferenced.
    auto value = payloadValue(*brush);
    if (!value) return std::unexpected(codecjson::withKey(std::move(value.error()), "brush"));
    auto strokes = codecjson::underKey(codecjson::underKey(json::asArrayOf<BrushStroke>(**value, strokeFromJson), "_0"), "brush");
    if (!strokes) return std::unexpected(strokes.error());
    return MaskSource{std::move(*strokes)};
}

// Negative, NaN or beyond float range: none of them is a soft edge, and an
// infinity kept here could never be written back.
float usableFeather(std::optional<double> stored) {
    // NaN compares false with everything, so !(x > 0) catches it where x <= 0 would let it
    // through. The upper limit is tested before the cast because converting an out-of-range double
    // to float is undefined. Thus -3 and 1e39 give 0, and 2.5 stays 2.5.
    if (!stored || !(*stored > 0) || *stored > std::numeric_limits<float>::max()) return 0.0f;
    return static_cast<float>(*stored);
}

// Leaves the field alone when the key is absent, so the caller must have put the default there
// beforehand.
template <typename T>
json::Result<void> readInto(json::Result<std::optional<T>> read, T& field) {
    if (!read) return std::unexpected(read.error());
    if (*read) field = std::move(**read);
    return {};
}

json::Result<void> readAdjustmentsInto(const Json& object, LocalAdjustments& adjustments) {
    auto slot = json::optionalMember(object, "adjustments");
    if (!slot) return std::unexpected(slot.error());
    // An absent object keeps the adjustments the mask already has. One that is present replaces
    // them as a whole, with 0 for the keys it lacks.
    if (*slot == nullptr) return {};
    auto read = codecjson::underKey(localAdjustmentsFromJson(**slot), "adjustments");
    if (!read) return std::unexpected(read.error());
    adjustments = *read;
    return {};
}

} // namespace

// Writes all ten values, zeros included. The temperature goes out as held in memory, which must be
// today's scale because the stamp below says so.
Json localAdjustmentsJson(const LocalAdjustments& adjustments) {
    Json object = Json::object();
    for (const auto& [key, field] : kAdjustmentKeys) object[std::string(key)] = adjustments.value(field);
    object["temperatureScale"] = kCurrentTemperatureScale;
    return object;
}

json::Result<LocalAdjustments> localAdjustmentsFromJson(const Json& object) {
    if (auto checked = json::asObject(object); !checked) return std::unexpected(checked.error());
    LocalAdjustments adjustments;
    for (const auto& [key, field] : kAdjustmentKeys) {
        auto value = json::readOptionalDouble(object, key);
        if (!value) return std::unexpected(value.error());
        adjustments.setValue(value->value_or(0.0), field);
    }
    auto scale = json::readOptionalInt64(object, "temperatureScale");
    if (!scale) return std::unexpected(scale.error());
    // Has to follow the loop, which sets the temperature from the file. No scale or a scale of 1
    // is re-mapped, while 2 or 3 leaves the value as read.
    if (!*scale || **scale < kCurrentTemperatureScale)
        adjustments.temperature = legacyLocalTemperature(adjustments.temperature);
    return adjustments;
}

Json maskJson(const Mask& mask) {
    Json object = Json::object();
    object["id"] = json::fromUUID(mask.id);
    object["source"] = sourceJson(mask.source);
    object["feather"] = codecjson::number(mask.feather);
    object["invert"] = mask.invert;
    object["adjustments"] = localAdjustmentsJson(mask.adjustments);
    object["label"] = mask.label;
    object["isEnabled"] = mask.isEnabled;
    return object;
}

json::Result<Mask> maskFromJson(const Json& object) {
    if (auto checked = json::asObject(object); !checked) return std::unexpected(checked.error());
    auto id = json::readUUID(object, "id");
    if (!id) return std::unexpected(id.error());
    auto sourceSlot = json::member(object, "source");
    if (!sourceSlot) return std::unexpected(sourceSlot.error());
    auto source = codecjson::underKey(sourceFromJson(**sourceSlot), "source");
    if (!source) return std::unexpected(source.error());
    // Read as a double so that a number too large for a float reaches usableFeather and becomes 0.
    auto feather = json::readOptionalDouble(object, "feather");
    if (!feather) return std::unexpected(feather.error());

    // The new brush is just a starting value: its id and source are replaced by the stored ones,
    // and the defaults assigned below must come before the optional reads, which skip absent keys.
    Mask mask = Mask::newBrush();
    mask.id = *id;
    mask.source = std::move(*source);
    mask.feather = usableFeather(*feather);
    mask.invert = false;
    mask.label = 0;
    mask.isEnabled = true;
    // All four reads run before the loop checks them, and the first failure in this order is
    // returned. The half-filled mask is then discarded.
    for (auto step : {
             readInto(json::readOptionalBool(object, "invert"), mask.invert),
             readAdjustmentsInto(object, mask.adjustments),
             readInto(json::readOptionalInt64(object, "label"), mask.label),
             readInto(json::readOptionalBool(object, "isEnabled"), mask.isEnabled),
         }) {
        if (!step) return std::unexpected(step.error());
    }
    mask.brushRevision = 0;
    return mask;
}

} // namespace tw
