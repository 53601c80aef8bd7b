#pragma once

#include "Platform/Foundation/Bundle.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tw {

// A file the program ships among its resources, such as an onboarding clip.
struct ResourceFile {
    std::string name; // without extension
    std::optional<std::string> fileExtension;
    std::string subdirectory; // empty for the resource root
    std::string mimeType;

    // The file in `bundle`. With a locale, its localised copy in the locale's
    // folder inside the subdirectory (<subdirectory>/<locale>/<name>.<ext>) is
    // preferred; no value when neither exists.
    std::optional<std::filesystem::path> find(const Bundle& bundle, const std::optional<std::string>& locale = {}) const;

    // The file in the main bundle. A missing resource is a defect of the
    // installation, not a reason to stop: the line "Could not locate file named
    // <name>.<ext>" goes to the log and the crash reporter, and there is no value,
    // so the screen shows without it.
    std::optional<std::filesystem::path> resourceFileURL(const std::optional<std::string>& locale = {}) const;

    // "<name>" or "<name>.<extension>".
    std::string fileName() const;
};

} // namespace tw
