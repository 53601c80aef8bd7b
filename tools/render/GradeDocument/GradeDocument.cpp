/*
 * Turns grade JSON into a GradeDocument, or into one error string meant for the user. Reading a
 * file loads its text and hands it to the parser, which fills a default-constructed grade key by
 * key. The look settings are read here, while each embedded document goes to its own codec. A
 * failure anywhere discards the whole grade.
 */
#include "GradeDocument/GradeDocument.h"

#include "Persistence/Codecs/ColorCurvesCodec.h"
#include "Persistence/Codecs/ColorWheelsCodec.h"
#include "Persistence/Codecs/CropCodec.h"
#include "Persistence/Codecs/EditCollectionCodec.h"
#include "Persistence/Codecs/HSLCodec.h"
#include "Persistence/Codecs/MaskCodec.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonReader.h"

namespace tw {

namespace {

using Failure = std::unexpected<std::string>;

// Reads the embedded document under key into field, leaving the default when the key is absent.
template <typename T, typename Read>
std::expected<void, std::string> readEmbedded(const Json& grade, const char* key, Read readDocument, T& field) {
    auto slot = json::optionalMember(grade, key);
    if (!slot) return Failure(slot.error().message);
    // A null pointer means the key is absent; the field keeps its default and this counts as
    // success.
    if (*slot == nullptr) return {};
    auto value = readDocument(**slot);
    // The key is put in front of the codec's message, so the user can tell which embedded document
    // was rejected.
    if (!value) return Failure("\"" + std::string(key) + "\": " + value.error().message);
    field = std::move(*value);
    return {};
}

std::expected<void, std::string> readLook(const Json& json, GradeDocument& grade) {
    auto look = json::readOptionalString(json, "look");
    if (!look) return Failure(look.error().message);
    auto intensity = json::readOptionalDouble(json, "intensity");
    if (!intensity) return Failure(intensity.error().message);
    auto baseLog = json::readOptionalString(json, "baseLog");
    if (!baseLog) return Failure(baseLog.error().message);
    grade.look = look->value_or("");
    grade.intensity = intensity->value_or(100.0);
    if (*baseLog) {
        // An unknown name is an error instead of falling back to the default, which would render
        // the grade with the wrong base.
        const auto log = currentBaseLogFromRawValue(**baseLog);
        if (!log) return Failure("unknown baseLog \"" + **baseLog + "\"");
        grade.baseLog = *log;
    }
    return {};
}

} // namespace

std::expected<GradeDocument, std::string> GradeDocument::parse(const std::string& text) {
    auto json = json::parse(text);
    if (!json) return Failure("not JSON: " + json.error().message);
    if (!json->is_object()) return Failure("the grade must be a JSON object");
    GradeDocument grade;
    // The braced list is built in full before the loop starts, so every reader runs even when an
    // earlier one fails. Its elements are evaluated left to right, and the loop reports the first
    // failure in that order: a bad "look" hides a bad "masks".
    for (auto step : {
             readLook(*json, grade),
             readEmbedded(*json, "edits", EditCollectionCodec::readDocument, grade.edits),
             readEmbedded(*json, "curves", ColorCurvesCodec::readDocument, grade.curves),
             readEmbedded(*json, "hsl", HSLCodec::readDocument, grade.hsl),
             readEmbedded(*json, "colorWheels", ColorWheelsCodec::readDocument, grade.colorWheels),
             readEmbedded(*json, "crop", CropCodec::readDocument, grade.crop),
             readEmbedded(*json, "masks", MaskCodec::readDocument, grade.masks),
         }) {
        if (!step) return Failure(step.error());
    }
    return grade;
}

std::expected<GradeDocument, std::string> GradeDocument::read(const std::filesystem::path& file) {
    auto text = readTextFile(file);
    if (!text) return Failure(text.error().message);
    auto grade = parse(*text);
    // The parser knows only the text, so the path is added here, giving messages such as
    // `grade.json: not JSON: ...`.
    if (!grade) return Failure(file.string() + ": " + grade.error());
    return grade;
}

} // namespace tw
