#include "GradeDocument/GradeDocument.h"

#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/Json.h"

namespace tw {

namespace {

std::expected<EditCollection, std::string> readEdit(const Json& item) {
    if (!item.is_object()) return std::unexpected("an edit is not an object");
    const auto name = item.value("optionRawValue", std::string{});
    const auto option = editOptionFromName(name);
    if (!option) return std::unexpected("unknown edit option \"" + name + "\"");
    EditCollection edit;
    edit.option = *option;
    edit.intensity = item.value("intensity", 0.0);
    edit.glow = item.value("glow", 0.0f);
    edit.threshold = item.value("threshold", 0.0f);
    edit.roughness = item.value("roughness", 0.0f);
    edit.size = item.value("size", 0.0f);
    edit.direction = item.value("direction", 0.0f);
    if (item.contains("blurMode")) {
        const auto mode = blurModeFromRawValue(item.at("blurMode").get<int>());
        if (!mode) return std::unexpected("blurMode must be 0, 1 or 2");
        edit.blurMode = *mode;
    }
    edit.blurCenterX = item.value("blurCenterX", 0.5f);
    edit.blurCenterY = item.value("blurCenterY", 0.5f);
    edit.blurRadius = item.value("blurRadius", 0.25f);
    return edit;
}

} // namespace

std::expected<GradeDocument, std::string> GradeDocument::parse(const std::string& text) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const std::exception& e) {
        return std::unexpected(std::string("not JSON: ") + e.what());
    }
    if (!json.is_object()) return std::unexpected("the grade must be a JSON object");
    GradeDocument grade;
    try {
        grade.look = json.value("look", std::string{});
        grade.intensity = json.value("intensity", 100.0);
        if (json.contains("baseLog")) {
            const auto raw = json.at("baseLog").get<std::string>();
            const auto log = currentBaseLogFromRawValue(raw);
            if (!log) return std::unexpected("unknown baseLog \"" + raw + "\"");
            grade.baseLog = *log;
        }
        if (json.contains("edits")) {
            const auto& edits = json.at("edits");
            if (!edits.is_array()) return std::unexpected("\"edits\" must be an array");
            for (const auto& item : edits) {
                auto edit = readEdit(item);
                if (!edit) return std::unexpected(edit.error());
                grade.edits.push_back(*edit);
            }
        }
    } catch (const std::exception& e) {
        return std::unexpected(std::string("wrong value type: ") + e.what());
    }
    return grade;
}

std::expected<GradeDocument, std::string> GradeDocument::read(const std::filesystem::path& file) {
    auto text = readTextFile(file);
    if (!text) return std::unexpected(text.error().message);
    auto grade = parse(*text);
    if (!grade) return std::unexpected(file.string() + ": " + grade.error());
    return grade;
}

} // namespace tw
