#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

namespace tw {

// The names of the app's 53 asset images, exactly as screens and the edit
// options name them (spaces, the comma of "Plus, Minus" and capitals included).
const std::array<std::string_view, 53>& assetImageNames();

// The image file of a named asset in the main bundle's catalogue; no value for
// a name the catalogue lacks.
std::optional<std::filesystem::path> assetImagePath(std::string_view name);

} // namespace tw
