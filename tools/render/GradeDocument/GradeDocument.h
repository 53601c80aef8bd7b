#pragma once

#include "Rendering/CurrentBaseLog.h"
#include "Rendering/EditCollection.h"

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace tw {

// The grade a developer hands to tintwell-render: a JSON object with
// "look" (a library look's name or a .cube path), "intensity" (0...100),
// "baseLog" (a CurrentBaseLog raw value) and "edits" (the edit-collection
// document's array). Absent keys give the neutral grade.
struct GradeDocument {
    std::string look;
    double intensity = 100;
    CurrentBaseLog baseLog = CurrentBaseLog::regular;
    std::vector<EditCollection> edits;

    static std::expected<GradeDocument, std::string> read(const std::filesystem::path& file);
    static std::expected<GradeDocument, std::string> parse(const std::string& text);
};

} // namespace tw
