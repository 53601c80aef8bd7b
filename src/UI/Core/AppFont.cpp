/*
 * Maps the app's font weights and size steps to names, point sizes and substitute faces. Lookups
 * by enum index straight into constant tables, so row order must follow the enums, while lookup by
 * face name searches the suffixes.
 */
#include "UI/Core/AppFont.h"

#include <algorithm>
#include <cstddef>

namespace tw {

namespace {

constexpr std::array<FaceRow, 6> kFaces{{
    {AppFontWeight::bold, "-Bold", {substituteFamily, 700, "Inter-Bold.otf"}},
    {AppFontWeight::extralight, "-Extralight", {substituteFamily, 200, "Inter-ExtraLight.otf"}},
    {AppFontWeight::light, "-Light", {substituteFamily, 300, "Inter-Light.otf"}},
    {AppFontWeight::medium, "-Medium", {substituteFamily, 500, "Inter-Medium.otf"}},
    {AppFontWeight::regular, "-Regular", {substituteFamily, 400, "Inter-Regular.otf"}},
    {AppFontWeight::semibold, "-SemiBold", {substituteFamily, 600, "Inter-SemiBold.otf"}},
}};

// Indexed by AppFontSize and deliberately unsorted: size25 is step 5, after size22, so entry 5 is
// 25.
constexpr std::array<double, 16> kPointSizes{42, 40, 34, 32, 22, 25, 20, 17, 16, 14, 15, 18, 28, 12, 10, 9};

// Run at compile time, so a misplaced row stops the build. A new weight needs its enumerator, its
// row and a larger array size together.
constexpr bool facesInDeclarationOrder() {
    for (std::size_t i = 0; i < kFaces.size(); ++i)
        if (static_cast<std::size_t>(kFaces[i].weight) != i) return false;
    return true;
}
static_assert(facesInDeclarationOrder());

} // namespace

const std::array<FaceRow, 6>& faceTable() { return kFaces; }

std::string_view faceSuffix(AppFontWeight weight) { return kFaces[static_cast<std::size_t>(weight)].suffix; }

std::string faceName(AppFontWeight weight) { return std::string(appFontFamily) + std::string(faceSuffix(weight)); }

double pointSize(AppFontSize size) { return kPointSizes[static_cast<std::size_t>(size)]; }

// "ClashDisplay-Bold" leaves "-Bold", which matches a row. The bare family name leaves an empty
// suffix and matches none; case must match too.
std::optional<FaceSubstitute> substituteForFace(std::string_view name) {
    if (!name.starts_with(appFontFamily)) return std::nullopt;
    const std::string_view suffix = name.substr(appFontFamily.size());
    const auto it = std::find_if(kFaces.begin(), kFaces.end(), [&](const FaceRow& row) { return row.suffix == suffix; });
    if (it == kFaces.end()) return std::nullopt;
    return it->substitute;
}

} // namespace tw
