#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// The six faces of the app's display typeface, in their fixed order.
enum class AppFontWeight { bold, extralight, light, medium, regular, semibold };

// The sixteen text-size steps. A step is known by its position, so the order
// (not sorted) is part of the interface.
enum class AppFontSize {
    size42, size40, size34, size32, size22, size25, size20, size17,
    size16, size14, size15, size18, size28, size12, size10, size9,
};

inline constexpr std::string_view appFontFamily = "ClashDisplay";

// "-Bold", "-Extralight" (lower-case l), "-Light", "-Medium", "-Regular", "-SemiBold".
std::string_view faceSuffix(AppFontWeight weight);
// The family followed by the suffix: "ClashDisplay-Extralight".
std::string faceName(AppFontWeight weight);
double pointSize(AppFontSize size);

// The display family is not shipped on the desktop; each of its faces is drawn
// with the matching weight of Inter (Debian's fonts-inter). `weight` is the CSS
// weight, `fileName` the face's file in the fonts-inter package.
struct FaceSubstitute {
    std::string_view family;
    int weight;
    std::string_view fileName;
};

inline constexpr std::string_view substituteFamily = "Inter";

// The substitute of a face named as screens name them ("ClashDisplay-Regular");
// no value for any other name, which then falls back to the system font.
std::optional<FaceSubstitute> substituteForFace(std::string_view faceName);

// Every face with its substitute, in AppFontWeight order.
struct FaceRow {
    AppFontWeight weight;
    std::string_view suffix;
    FaceSubstitute substitute;
};
const std::array<FaceRow, 6>& faceTable();

} // namespace tw
