/*
 * Holds the app's palette as one constant table and answers lookups from it. Going from enum to
 * name or colour is a direct index, which relies on the row order checked at compile time; going
 * from name to enum is a linear search.
 */
#include "UI/Core/AssetColor.h"

#include <algorithm>
#include <cstddef>

namespace tw {

namespace {

constexpr std::array<AssetColorRow, 13> kColors{{
    {AssetColor::background, "Background", "#101010"},
    {AssetColor::backgroundLoader, "BackgroundLoader", "#0A0A0A"},
    {AssetColor::backgroundSegment, "BackgroundSegment", "#262626"},
    {AssetColor::buttonText, "ButtonText", "#0B0B0B"},
    {AssetColor::curvesBlue, "CurvesBlue", "#3D7BFF"},
    {AssetColor::curvesGreen, "CurvesGreen", "#37C76A"},
    {AssetColor::curvesRed, "CurvesRed", "#FF4D4D"},
    {AssetColor::gradientYellow, "GradientYellow", "#F5D76E"},
    {AssetColor::main, "Main", "#D7FF3D"},
    {AssetColor::neutral, "Neutral", "#2A2A2C"},
    {AssetColor::projectsBackground, "ProjectsBackground", "#161616"},
    {AssetColor::unselected, "Unselected", "#5C5C5C"},
    {AssetColor::whatIsNewBackground, "WhatIsNewBackground", "#1C1C1E"},
}};

// Each row's enumerator must equal its index, or assetName and rgbColor would answer with another
// colour's data. A row left blank after enlarging the array fails too, since its enumerator would
// be 0.
constexpr bool colorsInDeclarationOrder() {
    for (std::size_t i = 0; i < kColors.size(); ++i)
        if (static_cast<std::size_t>(kColors[i].color) != i) return false;
    return true;
}
static_assert(colorsInDeclarationOrder());

} // namespace

const std::array<AssetColorRow, 13>& assetColorTable() { return kColors; }

std::string_view assetName(AssetColor color) { return kColors[static_cast<std::size_t>(color)].name; }

// The hex text is parsed on every call; nothing is cached.
RGBColor rgbColor(AssetColor color) { return colorFromHex(kColors[static_cast<std::size_t>(color)].hex); }

// The comparison is case-sensitive: "main" finds nothing, "Main" does.
std::optional<AssetColor> assetColorNamed(std::string_view name) {
    const auto it = std::find_if(kColors.begin(), kColors.end(), [&](const AssetColorRow& row) { return row.name == name; });
    if (it == kColors.end()) return std::nullopt;
    return it->color;
}

} // namespace tw
