/*
 * Lets an outside name become a path: resolveBareFileName joins it to the folder only after
 * isBareFileName accepts it.
 */
#include "Platform/Foundation/FileName.h"

#include <string>

namespace tw {

namespace {

std::string printable(std::string_view name) {
    std::string out;
    for (char c : name) {
        // A raw NUL would end the message early wherever it is handled as a C string.
        if (c == '\0') out += "\\0";
        else out.push_back(c);
    }
    return out;
}

} // namespace

bool isBareFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length 3 keeps the NUL in the set; a view built from the literal alone would
    // stop before it.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::expected<std::filesystem::path, FileError> resolveBareFileName(const std::filesystem::path& folder,
                                                                    std::string_view name) {
    if (!isBareFileName(name)) {
        return std::unexpected(FileError::make(FileErrorCode::invalidFileName, "open a file in", folder,
                                               "\"" + printable(name) + "\" is not a bare file name"));
    }
    return folder / std::string(name);
}

} // namespace tw
