#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tw {

// The nine folders of the look library. Only `imported` is a folder on disk that
// the app owns; the others name read-only look folders of the bundle.
enum class DirectoryName {
    myPresets,
    cinematic,
    social,
    clean,
    daily,
    essentials,
    movies,
    dark,
    imported,
};

// The folder name.
std::string_view rawValue(DirectoryName directory);
// Exact, case-sensitive match against the folder names.
std::optional<DirectoryName> directoryNameFromRawValue(std::string_view raw);
std::string_view titleKey(DirectoryName directory);
std::string localizedTitle(DirectoryName directory);
std::span<const DirectoryName> allDirectoryNames();

} // namespace tw
