#pragma once

#include "Platform/Foundation/FileError.h"

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

enum class AppFolder { documents, caches, applicationSupport, appGroup, config, resources, pictures, videos };

// Every folder the program reads or writes, resolved once and injected.
//
// Without TINTWELL_HOME the app-private folders follow the XDG base folders:
//   documents           $XDG_DATA_HOME/tintwell/Documents        (~/.local/share/...)
//   applicationSupport  $XDG_DATA_HOME/tintwell/Application Support
//   appGroup            $XDG_DATA_HOME/tintwell/AppGroup
//   caches              $XDG_CACHE_HOME/tintwell                 (~/.cache/tintwell)
//   config              $XDG_CONFIG_HOME/tintwell                (~/.config/tintwell; user defaults)
// and the photo library is the user's XDG Pictures and Videos folders (from
// user-dirs.dirs, else ~/Pictures and ~/Videos). "Documents" is the app's own
// folder, never the user's ~/Documents: the launch sweep deletes files there
// that no record names.
//
// TINTWELL_HOME=<root> relocates all of them, the photo library included, to
// <root>/Documents, /Caches, /Application Support, /AppGroup, /Config,
// /Pictures and /Videos. The resource root always comes from the bundle.
//
// Nothing is created until ensureFolder() asks for it.
class AppPaths {
public:
    // Looks a variable up; no value when unset.
    using Environment = std::function<std::optional<std::string>(std::string_view name)>;

    // The live layout from the process environment and the main bundle.
    static AppPaths fromEnvironment();
    static AppPaths fromEnvironment(const Environment& environment, std::filesystem::path resourceRoot);
    // The TINTWELL_HOME layout under an explicit root (tests, portable use).
    static AppPaths underRoot(const std::filesystem::path& root, std::filesystem::path resourceRoot);

    // The process-wide value for the few process-wide services that cannot be
    // handed one (fromEnvironment() on first use); setShared replaces it.
    static AppPaths shared();
    static void setShared(AppPaths paths);

    std::filesystem::path documents() const { return documents_; }
    std::filesystem::path caches() const { return caches_; }
    std::filesystem::path applicationSupport() const { return applicationSupport_; }
    std::filesystem::path appGroup() const { return appGroup_; }
    std::filesystem::path config() const { return config_; }
    std::filesystem::path resources() const { return resources_; }
    std::filesystem::path pictures() const { return pictures_; }
    std::filesystem::path videos() const { return videos_; }

    std::filesystem::path folder(AppFolder which) const;
    // The folder, created with its parents when missing.
    std::expected<std::filesystem::path, FileError> ensureFolder(AppFolder which) const;

    std::filesystem::path userDefaultsFile() const { return config_ / "UserDefaults.json"; }
    std::filesystem::path logsFolder() const { return applicationSupport_ / "Logs"; }
    // The shared container of an application group: a folder of that name in
    // appGroup. No value for an empty identifier or one that is not a bare name.
    std::optional<std::filesystem::path> containerForApplicationGroup(std::string_view identifier) const;

    friend bool operator==(const AppPaths&, const AppPaths&) = default;

private:
    std::filesystem::path documents_;
    std::filesystem::path caches_;
    std::filesystem::path applicationSupport_;
    std::filesystem::path appGroup_;
    std::filesystem::path config_;
    std::filesystem::path resources_;
    std::filesystem::path pictures_;
    std::filesystem::path videos_;
};

} // namespace tw
