/*
 * Writes a crop's fields as a JSON object and reads them back leniently. When reading, a missing
 * field keeps the value of a fresh CropState, while a field that is there but malformed fails the
 * whole crop. The aspect is the exception: whatever is wrong with it, it becomes free and the rest
 * of the crop is kept.
 */
#include "Persistence/Codecs/CropStateJson.h"

#include "Persistence/Codecs/CodecJson.h"
#include "Platform/Foundation/Json.h"

#include <string>

namespace tw {

namespace {

json::Result<double> asNumber(const Json& value) { return json::asDouble(value); }

// [[0.1, 0.2], [0.5, 0.6]] gives x 0.1, y 0.2, width 0.5 and height 0.6. Whether the rectangle
// makes sense is not checked here.
json::Result<Rect2D> asRect(const Json& value) {
    auto array = json::asArray(value);
    if (!array) return std::unexpected(array.error());
    // Has to come before value[0] and value[1], as indexing past the end of a const JSON array is
    // undefined.
    if (value.size() != 2)
        return std::unexpected(JsonError::make(JsonErrorCode::invalidValue, "expected [[x, y], [width, height]], found " +
                                                                                std::to_string(value.size()) + " elements"));
    auto origin = json::asArrayOf<double>(value[0], asNumber);
    if (!origin) return std::unexpected(codecjson::atIndex(std::move(origin.error()), 0));
    auto size = json::asArrayOf<double>(value[1], asNumber);
    if (!size) return std::unexpected(codecjson::atIndex(std::move(size.error()), 1));
    if (origin->size() != 2 || size->size() != 2)
        return std::unexpected(JsonError::make(JsonErrorCode::invalidValue, "expected [[x, y], [width, height]]"));
    return Rect2D{(*origin)[0], (*origin)[1], (*size)[0], (*size)[1]};
}

// Keeps three outcomes apart: an error is passed on, an empty optional leaves the field at its
// default, and a value replaces it.
template <typename T>
json::Result<void> readInto(json::Result<std::optional<T>> read, T& field) {
    if (!read) return std::unexpected(read.error());
    if (*read) field = std::move(**read);
    return {};
}

json::Result<void> readRect(const Json& object, Rect2D& rect) {
    auto slot = json::optionalMember(object, "rect");
    if (!slot) return std::unexpected(slot.error());
    // No member was found, so the rectangle keeps its default.
    if (*slot == nullptr) return {};
    auto read = codecjson::underKey(asRect(**slot), "rect");
    if (!read) return std::unexpected(read.error());
    rect = *read;
    return {};
}

// An aspect this build does not know is not worth losing the crop over.
CropAspect readAspect(const Json& object) {
    const auto it = object.find("aspect");
    if (it == object.end() || !it->is_string()) return CropAspect::free;
    return cropAspectFromRawValue(it->get_ref<const std::string&>()).value_or(CropAspect::free);
}

} // namespace

Json cropStateJson(const CropState& crop) {
    Json object = Json::object();
    object["quarterTurns"] = crop.quarterTurns;
    object["flipH"] = crop.flipH;
    object["flipV"] = crop.flipV;
    // tilt is a 32-bit float, so it goes through number to get its short text.
    object["tilt"] = codecjson::number(crop.tilt);
    object["rect"] = Json::array({Json::array({crop.rect.x, crop.rect.y}), Json::array({crop.rect.width, crop.rect.height})});
    object["aspect"] = std::string(rawValue(crop.aspect));
    object["isAspectSwapped"] = crop.isAspectSwapped;
    object["showsGuides"] = crop.showsGuides;
    return object;
}

json::Result<CropState> cropStateFromJson(const Json& object) {
    if (auto checked = json::asObject(object); !checked) return std::unexpected(checked.error());
    CropState crop;
    // The whole list is built before the loop starts, so each field is read even after one has
    // failed. The steps run in the order written, and the first failure among them is the one
    // returned; the partly filled crop is then thrown away.
    for (auto step : {
             readInto(json::readOptionalInt64(object, "quarterTurns"), crop.quarterTurns),
             readInto(json::readOptionalBool(object, "flipH"), crop.flipH),
             readInto(json::readOptionalBool(object, "flipV"), crop.flipV),
             readInto(json::readOptionalFloat(object, "tilt"), crop.tilt),
             readRect(object, crop.rect),
             readInto(json::readOptionalBool(object, "isAspectSwapped"), crop.isAspectSwapped),
             readInto(json::readOptionalBool(object, "showsGuides"), crop.showsGuides),
         }) {
        if (!step) return std::unexpected(step.error());
    }
    // Kept out of the list above because it cannot fail. It sets the aspect in any case, to free
    // when the member is missing or not a string.
    crop.aspect = readAspect(object);
    return crop;
}

} // namespace tw
