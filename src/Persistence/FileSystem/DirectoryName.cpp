/*
 * Holds one table that ties each directory to its folder name and title key, and answers the
 * look-ups from it. Going from a directory to its texts is a direct index by enumeration value;
 * going from a folder name back is a search through the rows.
 */
#include "Persistence/FileSystem/DirectoryName.h"

#include "Platform/Foundation/Localizer.h"

#include <array>

namespace tw {

namespace {

struct DirectoryRow {
    DirectoryName directory;
    std::string_view rawValue;
    std::string_view titleKey;
};

// Rows must stand in the order of the enumeration, because row() uses the enumeration value as
// index: social has the value 2 and so reads kRows[2]. A new directory needs its row at the same
// position and a larger size here and in kAll.
constexpr std::array<DirectoryRow, 9> kRows{{
    {DirectoryName::myPresets, "My Presets", "directory.my_presets"},
    {DirectoryName::cinematic, "Cinematic", "directory.cinematic"},
    {DirectoryName::social, "Social", "directory.social"},
    {DirectoryName::clean, "Clean", "directory.clean"},
    {DirectoryName::daily, "Daily", "directory.daily"},
    {DirectoryName::essentials, "Essentials", "directory.essentials"},
    {DirectoryName::movies, "Movies", "directory.movies"},
    {DirectoryName::dark, "Dark", "directory.dark"},
    {DirectoryName::imported, "Imported", "directory.imported"},
}};

// Built from kRows at compile time, so the listing order follows the table. It has static storage,
// which keeps the span from allDirectoryNames valid for the whole run.
constexpr std::array<DirectoryName, 9> kAll = [] {
    std::array<DirectoryName, 9> all{};
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = kRows[i].directory;
    return all;
}();

const DirectoryRow& row(DirectoryName directory) { return kRows[static_cast<std::size_t>(directory)]; }

} // namespace

std::string_view rawValue(DirectoryName directory) { return row(directory).rawValue; }

std::optional<DirectoryName> directoryNameFromRawValue(std::string_view raw) {
    for (const DirectoryRow& r : kRows) {
        if (r.rawValue == raw) return r.directory;
    }
    return std::nullopt;
}

std::string_view titleKey(DirectoryName directory) { return row(directory).titleKey; }

std::string localizedTitle(DirectoryName directory) { return localized(titleKey(directory), "Localizable"); }

std::span<const DirectoryName> allDirectoryNames() { return kAll; }

} // namespace tw
