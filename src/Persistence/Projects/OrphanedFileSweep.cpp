#include "Persistence/Projects/OrphanedFileSweep.h"

#include "Persistence/Projects/AcceptedMediaExtensions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <system_error>

namespace tw {

namespace {

constexpr std::array kRemovablePrefixes{std::string_view("filtered_video_"), std::string_view("preview_"),
                                        std::string_view("original_"), std::string_view("resized_")};

std::string lowerCaseExtension(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    std::string extension(name.substr(dot + 1));
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension;
}

std::filesystem::path comparable(const std::filesystem::path& path) {
    std::error_code error;
    auto resolved = std::filesystem::weakly_canonical(path, error);
    return error ? path.lexically_normal() : resolved;
}

} // namespace

bool OrphanedFileSweep::removes(std::string_view name, std::optional<Time> modified) const {
    if (name.starts_with("preset_thumb_") || referencedNames.contains(name)) return false;
    if (modified && *modified > now - gracePeriod) return false;
    if (std::ranges::any_of(kRemovablePrefixes, [&](std::string_view p) { return name.starts_with(p); })) return true;
    return acceptedMediaExtensions().contains(lowerCaseExtension(name));
}

void OrphanedFileSweep::run(const std::filesystem::path& documents) const {
    std::error_code error;
    std::filesystem::directory_iterator entries(documents, error);
    if (error) return;
    // Incremented by hand: the range form throws when the listing breaks off.
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        if (error) return;
        const auto& entry = *entries;
        std::error_code entryError;
        if (entry.is_directory(entryError) && !entryError) continue;
        auto modified = entry.last_write_time(entryError);
        const auto name = entry.path().filename().string();
        if (!removes(name, entryError ? std::nullopt : std::optional(modified))) continue;
        std::filesystem::remove(entry.path(), entryError);
    }
}

bool folderHoldsMedia(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) return error.value() != 0;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return true;
    const OrphanedFileSweep takesAnything; // no names kept; no date given, so age spares nothing
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        if (error) return true;
        std::error_code entryError;
        if (entries->is_directory(entryError) && !entryError) continue;
        if (takesAnything.removes(entries->path().filename().string(), std::nullopt)) return true;
    }
    return false;
}

bool isUsersOwnDocumentsFolder(const std::filesystem::path& folder) {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return false;
    const auto target = comparable(folder);
    const std::filesystem::path homeFolder(home);
    return target == comparable(homeFolder) || target == comparable(homeFolder / "Documents");
}

} // namespace tw
