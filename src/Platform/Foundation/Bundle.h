#pragma once

#include "Platform/Foundation/JsonFwd.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// The program's read-only resources: the resources/ tree that the build copies
// beside the executable (<bin>/resources), with its information dictionary
// Info.json. A bundle is a cheap value; copies share one loaded dictionary.
class Bundle {
public:
    // Reads <resourceRoot>/Info.json; a missing or unreadable dictionary is empty.
    explicit Bundle(std::filesystem::path resourceRoot);

    // The bundle beside the running executable (/proc/self/exe), or the
    // override when one is set.
    static Bundle main();
    // Points main() at another resource root (tests); nullopt restores the default.
    static void setMainResourceRootOverride(std::optional<std::filesystem::path> root);
    static std::optional<std::filesystem::path> executablePath();

    const std::filesystem::path& resourceRoot() const;

    // The resource "<name>.<extension>" (or "<name>" when extension is empty)
    // in subdirectory (a relative path; empty for the root), file or folder.
    // Names that could leave the bundle ("..", separators in the name) find nothing.
    std::optional<std::filesystem::path> url(std::string_view name, std::string_view extension = {},
                                             std::string_view subdirectory = {}) const;
    // Every regular file with that extension (any letter case) in subdirectory, sorted by name.
    std::vector<std::filesystem::path> urls(std::string_view extension, std::string_view subdirectory = {}) const;

    const Json& infoDictionary() const;
    // The key's value when it is a string.
    std::optional<std::string> infoString(std::string_view key) const;
    // "CFBundleShortVersionString".
    std::optional<std::string> shortVersionString() const;
    // "AppGroupIdentifier" when present and not empty.
    std::optional<std::string> appGroupIdentifier() const;

private:
    struct State;
    std::optional<std::filesystem::path> subfolder(std::string_view subdirectory) const;

    std::shared_ptr<const State> state_;
};

} // namespace tw
