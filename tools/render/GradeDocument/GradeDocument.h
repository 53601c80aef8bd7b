#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/ColorWheelsAdjustments.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/CurveChannel.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/HSLAdjustments.h"
#include "Rendering/Crop/CropState.h"
#include "Rendering/CurrentBaseLog.h"
#include "Rendering/EditCollection.h"
#include "Rendering/Masks/Mask.h"

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace tw {

// The grade a developer hands to tintwell-render: a JSON object with
// "look" (a library look's name or a .cube path), "intensity" (0...100),
// "baseLog" (a CurrentBaseLog raw value), and the app's own stored documents
// embedded as JSON values: "edits" (the edit-collection array), "curves",
// "hsl", "colorWheels", "crop" and "masks" (each with its "version" where the
// app's document has one). They are read by the app's codecs, so a grade file
// means what a stored project means. Absent keys give the neutral grade.
struct GradeDocument {
    std::string look;
    double intensity = 100;
    CurrentBaseLog baseLog = CurrentBaseLog::regular;
    std::vector<EditCollection> edits;
    CurvePointsByChannel curves = defaultCurves();
    HSLAdjustments hsl;
    ColorWheelsAdjustments colorWheels;
    CropState crop;
    std::vector<Mask> masks;

    static std::expected<GradeDocument, std::string> read(const std::filesystem::path& file);
    static std::expected<GradeDocument, std::string> parse(const std::string& text);
};

} // namespace tw
