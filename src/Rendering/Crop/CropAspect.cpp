/*
 * Answers questions about a crop aspect from one table: stored name, ratio and labels come from
 * the row at the enum's own index, and parsing a stored name scans the same rows. Turning is
 * decided in code instead, where some aspects switch to a partner case and the later ones keep
 * their case and rely on a swap flag.
 */
#include "Rendering/Crop/CropAspect.h"

#include "Platform/Foundation/Localizer.h"

#include <array>

namespace tw {

namespace {

struct AspectRow {
    CropAspect aspect;
    std::string_view raw;
    std::optional<double> ratio;
    std::string_view label;
    // True when the label is a key to look up, false when it is shown literally, as with 4:3.
    bool labelIsKey;
    std::string_view swapped; // empty: none
};

// Rows must stay in the enum's declaration order, since rowOf indexes by enum value without
// comparing the aspect field; a misplaced row would give one aspect another's ratio and name.
constexpr std::array<AspectRow, 12> kRows{{
    {CropAspect::free, "free", std::nullopt, "edit.crop.format.free", true, ""},
    {CropAspect::original, "original", std::nullopt, "edit.crop.format.original", true, ""},
    {CropAspect::wide169, "wide169", 16.0 / 9.0, "edit.crop.format.wide", true, "9:16"},
    {CropAspect::reel, "reel", 0.5625, "9:16", false, "16:9"},
    {CropAspect::classic43, "classic43", 4.0 / 3.0, "4:3", false, "3:4"},
    {CropAspect::square, "square", 1.0, "edit.crop.format.square", true, ""},
    {CropAspect::carousel34, "carousel34", 0.75, "3:4", false, "4:3"},
    {CropAspect::carousel45, "carousel45", 0.8, "4:5", false, "5:4"},
    {CropAspect::photo32, "photo32", 1.5, "3:2", false, "2:3"},
    {CropAspect::flat185, "flat185", 1.85, "edit.crop.format.film", true, "1:1.85"},
    {CropAspect::univisium, "univisium", 2.0, "2:1", false, "1:2"},
    {CropAspect::scope239, "scope239", 2.39, "edit.crop.format.cinema", true, "1:2.39"},
}};

// A separate list from the table, so a new aspect has to be added to both.
constexpr std::array<CropAspect, 12> kAll{
    CropAspect::free,       CropAspect::original,   CropAspect::wide169, CropAspect::reel,
    CropAspect::classic43,  CropAspect::square,     CropAspect::carousel34, CropAspect::carousel45,
    CropAspect::photo32,    CropAspect::flat185,    CropAspect::univisium,  CropAspect::scope239,
};

const AspectRow& rowOf(CropAspect aspect) { return kRows[static_cast<std::size_t>(aspect)]; }

} // namespace

std::span<const CropAspect> allCropAspects() { return kAll; }

std::string_view rawValue(CropAspect aspect) { return rowOf(aspect).raw; }

// The match is exact, including case; an unknown name gives none rather than a default.
std::optional<CropAspect> cropAspectFromRawValue(std::string_view raw) {
    for (const AspectRow& row : kRows)
        if (row.raw == raw) return row.aspect;
    return std::nullopt;
}

std::optional<double> ratio(CropAspect aspect) { return rowOf(aspect).ratio; }

std::string label(CropAspect aspect) {
    const AspectRow& row = rowOf(aspect);
    return row.labelIsKey ? localized(row.label) : std::string(row.label);
}

std::optional<std::string> swappedLabel(CropAspect aspect) {
    const AspectRow& row = rowOf(aspect);
    if (row.swapped.empty()) return std::nullopt;
    return std::string(row.swapped);
}

// The partners have reciprocal ratios, such as 16/9 and 0.5625. Other aspects give none, including
// those that turn through the swap flag.
std::optional<CropAspect> rotatedCounterpart(CropAspect aspect) {
    switch (aspect) {
    case CropAspect::wide169: return CropAspect::reel;
    case CropAspect::reel: return CropAspect::wide169;
    case CropAspect::classic43: return CropAspect::carousel34;
    case CropAspect::carousel34: return CropAspect::classic43;
    default: return std::nullopt;
    }
}

// Depends on declaration order: whatever follows carousel34 counts, now carousel45 to scope239.
// Moving or inserting an enumerator there changes the answer.
bool usesSwapFlag(CropAspect aspect) { return static_cast<int>(aspect) > static_cast<int>(CropAspect::carousel34); }

} // namespace tw
