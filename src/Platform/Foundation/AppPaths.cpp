#include "Platform/Foundation/AppPaths.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/FileName.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace tw {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kAppFolderName = "tintwell";

std::optional<std::string> processEnvironment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

// XDG ignores unset, empty and relative values alike.
std::optional<fs::path> absoluteVariable(const AppPaths::Environment& env, std::string_view name) {
    auto value = env(name);
    if (!value || value->empty()) return std::nullopt;
    fs::path path(*value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

fs::path homeFolder(const AppPaths::Environment& env) {
    if (auto home = absoluteVariable(env, "HOME")) return *home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return fs::path(found->pw_dir);
    return fs::temp_directory_path();
}

std::string unquoted(std::string value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return value;
}

// One entry of user-dirs.dirs: XDG_PICTURES_DIR="$HOME/Pictures". Values are
// either absolute or relative to $HOME.
std::optional<fs::path> userDirectory(const fs::path& configHome, const fs::path& home, std::string_view key) {
    std::ifstream in(configHome / "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        const auto eq = line.find('=', start);
        if (eq == std::string::npos || line.compare(start, eq - start, key) != 0) continue;
        std::string value = unquoted(line.substr(eq + 1));
        if (value == "$HOME") return home;
        if (value.rfind("$HOME/", 0) == 0) return home / value.substr(6);
        if (fs::path(value).is_absolute()) return fs::path(value);
    }
    return std::nullopt;
}

} // namespace

AppPaths AppPaths::fromEnvironment() { return fromEnvironment(processEnvironment, Bundle::main().resourceRoot()); }

AppPaths AppPaths::fromEnvironment(const Environment& env, fs::path resourceRoot) {
    if (auto root = env("TINTWELL_HOME"); root && !root->empty()) {
        std::error_code error;
        const fs::path absolute = fs::absolute(fs::path(*root), error);
        return underRoot(error ? fs::path(*root) : absolute, std::move(resourceRoot));
    }
    const fs::path home = homeFolder(env);
    const fs::path data = absoluteVariable(env, "XDG_DATA_HOME").value_or(home / ".local" / "share") / kAppFolderName;
    const fs::path cache = absoluteVariable(env, "XDG_CACHE_HOME").value_or(home / ".cache");
    const fs::path configHome = absoluteVariable(env, "XDG_CONFIG_HOME").value_or(home / ".config");
    AppPaths paths;
    paths.documents_ = data / "Documents";
    paths.applicationSupport_ = data / "Application Support";
    paths.appGroup_ = data / "AppGroup";
    paths.caches_ = cache / kAppFolderName;
    paths.config_ = configHome / kAppFolderName;
    paths.resources_ = std::move(resourceRoot);
    paths.pictures_ = userDirectory(configHome, home, "XDG_PICTURES_DIR").value_or(home / "Pictures");
    paths.videos_ = userDirectory(configHome, home, "XDG_VIDEOS_DIR").value_or(home / "Videos");
    return paths;
}

AppPaths AppPaths::underRoot(const fs::path& root, fs::path resourceRoot) {
    AppPaths paths;
    paths.documents_ = root / "Documents";
    paths.caches_ = root / "Caches";
    paths.applicationSupport_ = root / "Application Support";
    paths.appGroup_ = root / "AppGroup";
    paths.config_ = root / "Config";
    paths.resources_ = std::move(resourceRoot);
    paths.pictures_ = root / "Pictures";
    paths.videos_ = root / "Videos";
    return paths;
}

namespace {

std::mutex& sharedMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<AppPaths>& sharedPaths() {
    static std::optional<AppPaths> paths;
    return paths;
}

} // namespace

AppPaths AppPaths::shared() {
    std::lock_guard lock(sharedMutex());
    if (!sharedPaths()) sharedPaths() = fromEnvironment();
    return *sharedPaths();
}

void AppPaths::setShared(AppPaths paths) {
    std::lock_guard lock(sharedMutex());
    sharedPaths() = std::move(paths);
}

fs::path AppPaths::folder(AppFolder which) const {
    switch (which) {
    case AppFolder::documents: return documents_;
    case AppFolder::caches: return caches_;
    case AppFolder::applicationSupport: return applicationSupport_;
    case AppFolder::appGroup: return appGroup_;
    case AppFolder::config: return config_;
    case AppFolder::resources: return resources_;
    case AppFolder::pictures: return pictures_;
    case AppFolder::videos: return videos_;
    }
    return documents_;
}

std::expected<fs::path, FileError> AppPaths::ensureFolder(AppFolder which) const {
    const fs::path path = folder(which);
    if (auto made = createDirectories(path); !made) return std::unexpected(made.error());
    return path;
}

std::optional<fs::path> AppPaths::containerForApplicationGroup(std::string_view identifier) const {
    if (!isBareFileName(identifier)) return std::nullopt;
    return appGroup_ / std::string(identifier);
}

} // namespace tw
