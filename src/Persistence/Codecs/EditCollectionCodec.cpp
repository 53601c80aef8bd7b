/*
 * Turns a list of edits into a JSON array and back. Writing goes straight from an edit to its
 * object, while reading takes two stages: an entry is first loaded just as stored, then converted
 * to today's form. Legacy temperatures are re-mapped and absent blur settings filled in during
 * that second stage, so the edits handed back hold current values. encode and decode add the byte
 * layer around makeDocument and readDocument, which work on JSON values alone.
 */
#include "Persistence/Codecs/EditCollectionCodec.h"

#include "Persistence/Codecs/CodecJson.h"
#include "Platform/Foundation/Json.h"
#include "Rendering/Masks/SliderValueTable.h"

#include <array>
#include <string>

namespace tw {

namespace {

// Today's temperature slider position for each legacy position -100, -95, ..., 100.
constexpr std::array<double, 41> kLegacyTemperatureTable{
    -100.0, -100.0, -100.0, -100.0, -100.0, -100.0, -98.6, -84.0, -71.4, -61.2, -51.9, -44.0, -36.6, -30.3,
    -24.5,  -19.2,  -14.6,  -10.4,  -6.6,   -3.1,   0.0,   2.9,   5.5,   7.9,   10.1,  12.1,  14.0,  15.8,
    17.4,   18.8,   20.2,   21.5,   22.7,   23.9,   24.9,  26.0,  26.9,  27.8,  28.6,  29.4,  30.1,
};

// Written since the temperature slider moved to today's scale; 1 or less, or
// absent, is the legacy scale.
constexpr std::int64_t kCurrentTemperatureScale = 2;

// One entry exactly as stored, before it is brought up to date.
struct EditCollectionDTO {
    std::string optionRawValue;
    double intensity = 0;
    float glow = 0;
    float threshold = 0;
    float roughness = 0;
    float size = 0;
    float direction = 0;
    // Optional from here on, so that an absent key stays distinct from a stored 0 and entryFrom
    // can tell when a default is due.
    std::optional<std::int64_t> blurMode;
    std::optional<float> blurCenterX;
    std::optional<float> blurCenterY;
    std::optional<float> blurRadius;
    std::optional<std::int64_t> temperatureScale;
};

Json entryObject(const EditCollection& edit) {
    Json object = Json::object();
    // The tool is stored by name and looked up by name on reading, so a renamed tool loses its
    // stored entries unless editOptionFromName still accepts the old name.
    object["optionRawValue"] = std::string(name(edit.option));
    object["intensity"] = edit.intensity;
    object["glow"] = codecjson::number(edit.glow);
    object["threshold"] = codecjson::number(edit.threshold);
    object["roughness"] = codecjson::number(edit.roughness);
    object["size"] = codecjson::number(edit.size);
    object["direction"] = codecjson::number(edit.direction);
    object["blurMode"] = rawValue(edit.blurMode);
    object["blurCenterX"] = codecjson::number(edit.blurCenterX);
    object["blurCenterY"] = codecjson::number(edit.blurCenterY);
    object["blurRadius"] = codecjson::number(edit.blurRadius);
    // Stamped whatever the tool is. The intensity in memory is already on today's scale, and
    // without the stamp the next read would re-map it: a legacy 100, whose table value is 30.1,
    // would be moved a second time.
    object["temperatureScale"] = kCurrentTemperatureScale;
    return object;
}

// Moves a successful read into its field; a failed one leaves the field untouched and passes the
// error on. T is deduced from both arguments, so a field whose type differs from the reader's
// result does not compile.
template <typename T>
json::Result<void> take(json::Result<T> read, T& into) {
    if (!read) return std::unexpected(read.error());
    into = std::move(*read);
    return {};
}

json::Result<EditCollectionDTO> readDTO(const Json& element) {
    if (auto object = json::asObject(element); !object) return std::unexpected(object.error());
    EditCollectionDTO dto;
    // The braced list is evaluated in full, in order, before the loop body runs. With several bad
    // keys, the error returned is therefore the first in this order, not in the file's order.
    for (auto step : {
             take(json::readString(element, "optionRawValue"), dto.optionRawValue),
             take(json::readDouble(element, "intensity"), dto.intensity),
             take(json::readFloat(element, "glow"), dto.glow),
             take(json::readFloat(element, "threshold"), dto.threshold),
             take(json::readFloat(element, "roughness"), dto.roughness),
             take(json::readFloat(element, "size"), dto.size),
             take(json::readFloat(element, "direction"), dto.direction),
             take(json::readOptionalInt64(element, "blurMode"), dto.blurMode),
             take(json::readOptionalFloat(element, "blurCenterX"), dto.blurCenterX),
             take(json::readOptionalFloat(element, "blurCenterY"), dto.blurCenterY),
             take(json::readOptionalFloat(element, "blurRadius"), dto.blurRadius),
             take(json::readOptionalInt64(element, "temperatureScale"), dto.temperatureScale),
         }) {
        if (!step) return std::unexpected(step.error());
    }
    return dto;
}

bool isLegacyTemperature(const EditCollectionDTO& dto) {
    return !dto.temperatureScale || *dto.temperatureScale < kCurrentTemperatureScale;
}

// Entries from before the blur settings existed: a motion tool already in use
// keeps its linear blur; everything else starts on spin.
BlurMode blurModeOf(const EditCollectionDTO& dto, EditOption option) {
    // A stored number that matches no mode falls through to the default below, just as an absent
    // one does, instead of failing the entry.
    if (dto.blurMode)
        if (auto mode = blurModeFromRawValue(*dto.blurMode)) return *mode;
    // For example, a motion entry without a mode gets motion at intensity 40 but spin at intensity
    // 0.
    return option == EditOption::motion && dto.intensity > 0 ? BlurMode::motion : BlurMode::spin;
}

EditCollection entryFrom(const EditCollectionDTO& dto, EditOption option) {
    EditCollection edit;
    edit.option = option;
    // Both conditions matter: other tools' entries may lack a scale too, and their intensity must
    // stay as stored. A temperature of -50 without a scale falls on the table's eleventh value,
    // -51.9; with scale 2 it stays -50.
    edit.intensity = option == EditOption::temperature && isLegacyTemperature(dto)
                         ? mapSliderValueThroughTable(kLegacyTemperatureTable, dto.intensity)
                         : dto.intensity;
    edit.glow = dto.glow;
    edit.threshold = dto.threshold;
    edit.roughness = dto.roughness;
    edit.size = dto.size;
    edit.direction = dto.direction;
    edit.blurMode = blurModeOf(dto, option);
    // Each blur value falls back on its own, so an entry with just a stored centre x of 0 keeps
    // that 0 and gets 0.5 for y and 0.25 for the radius.
    edit.blurCenterX = dto.blurCenterX.value_or(0.5f);
    edit.blurCenterY = dto.blurCenterY.value_or(0.5f);
    edit.blurRadius = dto.blurRadius.value_or(0.25f);
    return edit;
}

} // namespace

Json EditCollectionCodec::makeDocument(const std::vector<EditCollection>& edits) {
    Json document = Json::array();
    for (const EditCollection& edit : edits) document.push_back(entryObject(edit));
    return document;
}

// Keeps the stored order and does not merge duplicates: two entries for one tool give two edits.
// An entry is read in full before its tool name is looked up, so one with an unknown tool still
// fails the document if a value in it is malformed.
json::Result<std::vector<EditCollection>> EditCollectionCodec::readDocument(const Json& document) {
    std::vector<EditCollection> edits;
    auto read = codecjson::forEachElement(document, [&](const Json& element) -> json::Result<void> {
        auto dto = readDTO(element);
        if (!dto) return std::unexpected(dto.error());
        // A tool this build does not know (or a misspelt name) is dropped, not fatal.
        if (auto option = editOptionFromName(dto->optionRawValue)) edits.push_back(entryFrom(*dto, *option));
        return {};
    });
    if (!read) return std::unexpected(read.error());
    return edits;
}

json::Result<Bytes> EditCollectionCodec::encode(const std::vector<EditCollection>& edits) const {
    return encoder.encode(makeDocument(edits));
}

json::Result<std::vector<EditCollection>> EditCollectionCodec::decode(const std::optional<Bytes>& bytes) const {
    return codecjson::decodeOr(decoder, bytes, std::vector<EditCollection>{}, readDocument);
}

} // namespace tw
