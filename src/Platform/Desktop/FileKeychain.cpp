#include "Platform/Desktop/FileKeychain.h"

#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonReader.h"

#include <cstdio>

namespace tw {

namespace fs = std::filesystem;

namespace {

constexpr auto kFolderPermissions = fs::perms::owner_all;
constexpr auto kFilePermissions = fs::perms::owner_read | fs::perms::owner_write;

struct Loaded {
    Json items = Json::object();
    bool corrupt = false;
};

std::expected<Loaded, KeychainError> load(const fs::path& file) {
    std::error_code error;
    if (!fs::exists(file, error)) {
        if (error) return std::unexpected(KeychainError::failed);
        return Loaded{};
    }
    auto text = readTextFile(file);
    if (!text) return std::unexpected(text.error().code == FileErrorCode::permissionDenied ? KeychainError::accessDenied
                                                                                          : KeychainError::failed);
    auto parsed = json::parse(*text);
    if (!parsed || !parsed->is_object()) return Loaded{Json::object(), true};
    return Loaded{std::move(*parsed), false};
}

bool restrictFolder(const fs::path& folder) {
    if (!createDirectories(folder)) return false;
    std::error_code error;
    fs::permissions(folder, kFolderPermissions, fs::perm_options::replace, error);
    return !error;
}

std::expected<void, KeychainError> save(const fs::path& file, const Loaded& loaded) {
    if (!restrictFolder(file.parent_path())) return std::unexpected(KeychainError::failed);
    std::error_code error;
    if (loaded.corrupt) {
        fs::path aside = file;
        aside += ".corrupt";
        fs::rename(file, aside, error);
        if (error) return std::unexpected(KeychainError::failed);
        std::fprintf(stderr, "Keychain: %s was not readable and has been moved to %s\n", file.c_str(), aside.c_str());
    }
    if (!writeFileAtomically(file, loaded.items.dump(2) + "\n")) return std::unexpected(KeychainError::failed);
    // The folder is private already; this keeps the file so if it is ever moved.
    fs::permissions(file, kFilePermissions, fs::perm_options::replace, error);
    if (error) return std::unexpected(KeychainError::failed);
    return {};
}

} // namespace

FileKeychain::FileKeychain(fs::path file) : file_(std::move(file)) {}

std::expected<std::optional<std::string>, KeychainError> FileKeychain::string(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto loaded = load(file_);
    if (!loaded) return std::unexpected(loaded.error());
    if (loaded->corrupt) return std::unexpected(KeychainError::failed);
    const auto it = loaded->items.find(key);
    if (it == loaded->items.end() || !it->is_string()) return std::optional<std::string>{};
    return std::optional<std::string>{it->get<std::string>()};
}

std::expected<void, KeychainError> FileKeychain::set(std::string_view value, std::string_view key) {
    std::lock_guard lock(mutex_);
    auto loaded = load(file_);
    if (!loaded) return std::unexpected(loaded.error());
    loaded->items[std::string(key)] = std::string(value);
    return save(file_, *loaded);
}

std::expected<void, KeychainError> FileKeychain::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto loaded = load(file_);
    if (!loaded) return std::unexpected(loaded.error());
    if (loaded->corrupt || !loaded->items.contains(key)) return {};
    loaded->items.erase(std::string(key));
    return save(file_, *loaded);
}

} // namespace tw
