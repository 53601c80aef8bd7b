#pragma once

#include "UI/Core/HexColor.h"

#include <array>
#include <optional>
#include <string_view>

namespace tw {

// The named colours of the app's asset catalogue.
enum class AssetColor {
    background, backgroundLoader, backgroundSegment, buttonText, curvesBlue, curvesGreen, curvesRed,
    gradientYellow, main, neutral, projectsBackground, unselected, whatIsNewBackground,
};

struct AssetColorRow {
    AssetColor color;
    std::string_view name; // as screens and records name it: "ProjectsBackground"
    std::string_view hex;  // sRGB; the app has one (dark) appearance
};

// The one table of the app's colours, in declaration order.
const std::array<AssetColorRow, 13>& assetColorTable();

std::string_view assetName(AssetColor color);
RGBColor rgbColor(AssetColor color);
// By exact name; no value for a name the catalogue lacks.
std::optional<AssetColor> assetColorNamed(std::string_view name);

} // namespace tw
