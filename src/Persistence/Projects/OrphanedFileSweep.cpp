/*
 * Decides which files at the top level of a folder are leftovers by matching the whole name
 * against three patterns. The id parsers shorten a string_view from the front, so a name passes
 * only when what remains is exactly the expected ending. The sweep combines that match with the
 * referenced names and the file's age, while folderHoldsMedia widens it with the accepted
 * extensions. Running the sweep does not test which folder it is given, so
 * isUsersOwnDocumentsFolder has to be asked beforehand.
 */
#include "Persistence/Projects/OrphanedFileSweep.h"

#include "Persistence/Projects/AcceptedMediaExtensions.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

namespace tw {

namespace {

// The cast is needed here and below: the <cctype> functions are undefined for negative values,
// which a signed char holds for bytes outside ASCII.
bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool isAlphanumeric(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Takes an id ("8-4-4-4-12" hexadecimal digits) off the front of `name`.
bool consumeID(std::string_view& name) {
    constexpr std::string_view shape = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
    if (name.size() < shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == '-' ? name[i] != '-' : !isHexDigit(name[i])) return false;
    name.remove_prefix(shape.size());
    return true;
}

// The photo library's copies take " 2", " 3", ... after the id when the name is taken.
void consumeCopyNumber(std::string_view& name) {
    // A space with no digit after it stays, and isExtensionOnly then turns the name down: " 2.mov"
    // becomes ".mov", but " .mov" is left whole.
    if (name.size() < 2 || name[0] != ' ' || !isDigit(name[1])) return;
    name.remove_prefix(1);
    while (!name.empty() && isDigit(name.front())) name.remove_prefix(1);
}

// ".<extension>" and nothing after it: letters and digits only, as every
// writer of imported media names its files.
bool isExtensionOnly(std::string_view rest) {
    // The dot plus one to eight characters: ".jpeg" passes, a lone "." does not.
    if (rest.size() < 2 || rest.size() > 9 || rest.front() != '.') return false;
    return std::ranges::all_of(rest.substr(1), isAlphanumeric);
}

bool isImportedMediaName(std::string_view name) {
    if (!consumeID(name)) return false;
    consumeCopyNumber(name);
    return isExtensionOnly(name);
}

bool isStillName(std::string_view name) {
    for (std::string_view prefix : {"preview_", "original_", "resized_"}) {
        if (!name.starts_with(prefix)) continue;
        std::string_view rest = name.substr(prefix.size());
        return consumeID(rest) && rest == ".jpg";
    }
    return false;
}

// "filtered_video_<seconds since 1970>.mov", the seconds with or without a fraction.
bool isExportedMovieName(std::string_view name) {
    constexpr std::string_view prefix = "filtered_video_";
    constexpr std::string_view suffix = ".mov";
    if (!name.starts_with(prefix) || !name.ends_with(suffix)) return false;
    // "filtered_video_1700000000.25.mov" leaves "1700000000.25", split below into "1700000000" and
    // "25". A second point would land in the fraction and fail the digit test; "5." fails for its
    // empty fraction.
    std::string_view seconds = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const auto point = seconds.find('.');
    const std::string_view whole = seconds.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : seconds.substr(point + 1);
    if (whole.empty() || !std::ranges::all_of(whole, isDigit)) return false;
    return point == std::string_view::npos || (!fraction.empty() && std::ranges::all_of(fraction, isDigit));
}

bool isProgramNamedMedia(std::string_view name) {
    return isImportedMediaName(name) || isStillName(name) || isExportedMovieName(name);
}

std::string lowerCaseExtension(std::string_view name) {
    const auto dot = name.rfind('.');
    // A leading dot marks a hidden file, not an extension: ".mov" gives nothing, "a.b.MOV" gives
    // "mov".
    if (dot == std::string_view::npos || dot == 0) return {};
    std::string extension(name.substr(dot + 1));
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension;
}

// Resolves links as far as the path exists, so a folder reached through a link equals its target.
// On an error the path is only normalised as text.
std::filesystem::path comparable(const std::filesystem::path& path) {
    std::error_code error;
    auto resolved = std::filesystem::weakly_canonical(path, error);
    return error ? path.lexically_normal() : resolved;
}

} // namespace

bool OrphanedFileSweep::removes(std::string_view name, std::optional<Time> modified) const {
    if (name.starts_with("preset_thumb_") || referencedNames.contains(name)) return false;
    // With the default 600 seconds, a file written 5 minutes before `now` stays even if no record
    // names it yet; one 15 minutes old is judged by its name.
    if (modified && *modified > now - gracePeriod) return false;
    return isProgramNamedMedia(name);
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
        // For a symbolic link this removes the link, not the file it points to.
        std::filesystem::remove(entry.path(), entryError);
    }
}

bool folderHoldsMedia(const std::filesystem::path& folder) {
    std::error_code error;
    // A folder that does not exist holds nothing; one whose status cannot be read counts as
    // holding media.
    if (!std::filesystem::exists(folder, error)) return error.value() != 0;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return true;
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        if (error) return true;
        std::error_code entryError;
        if (entries->is_directory(entryError) && !entryError) continue;
        const auto name = entries->path().filename().string();
        if (isProgramNamedMedia(name) || acceptedMediaExtensions().contains(lowerCaseExtension(name))) return true;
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
