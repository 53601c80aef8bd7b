/*
 * Looks up a shipped file in a bundle, trying the locale's folder before the plain one. find()
 * stays silent on failure, so it suits probing; resourceFileURL() wraps it for the main bundle and
 * reports a miss.
 */
#include "UI/Core/ResourceFile.h"

#include "Platform/Foundation/FileName.h"
#include "Platform/Services/CrashReporter.h"
#include "Platform/Services/Logger.h"

namespace tw {

std::string ResourceFile::fileName() const { return fileExtension ? name + "." + *fileExtension : name; }

std::optional<std::filesystem::path> ResourceFile::find(const Bundle& bundle,
                                                        const std::optional<std::string>& locale) const {
    const std::string_view extension = fileExtension ? std::string_view(*fileExtension) : std::string_view();
    // The locale becomes a folder name in the path, so anything but a bare name is ignored and the
    // lookup falls through to the unlocalised file.
    if (locale && isBareFileName(*locale)) {
        const std::string localized = subdirectory.empty() ? *locale : subdirectory + "/" + *locale;
        if (auto found = bundle.url(name, extension, localized)) return found;
    }
    return bundle.url(name, extension, subdirectory);
}

std::optional<std::filesystem::path> ResourceFile::resourceFileURL(const std::optional<std::string>& locale) const {
    if (auto found = find(Bundle::main(), locale)) return found;
    const std::string message = "Could not locate file named " + fileName();
    Logger::shared().error(message);
    CrashReporter::shared().log(message);
    return std::nullopt;
}

} // namespace tw
