#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tw {

// The crop panel's aspect-ratio choices, in the panel's order. The raw strings
// are the stored names.
enum class CropAspect {
    free,
    original,
    wide169,
    reel,
    classic43,
    square,
    carousel34,
    carousel45,
    photo32,
    flat185,
    univisium,
    scope239,
};

std::span<const CropAspect> allCropAspects();
std::string_view rawValue(CropAspect aspect);
std::optional<CropAspect> cropAspectFromRawValue(std::string_view raw);

// Output width over height; none for `free` and `original` (the source's own).
std::optional<double> ratio(CropAspect aspect);
// The label shown in the panel: localised for the named formats, literal for ratios.
std::string label(CropAspect aspect);
std::optional<std::string> swappedLabel(CropAspect aspect);
// The case a quarter turn switches to (wide169 <-> reel, classic43 <-> carousel34).
std::optional<CropAspect> rotatedCounterpart(CropAspect aspect);
// The five choices whose portrait form is the same case with the swap flag set.
bool usesSwapFlag(CropAspect aspect);

} // namespace tw
