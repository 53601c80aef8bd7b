/*
 * Finds resources under one root folder and answers queries from its Info.json. The constructor
 * loads the dictionary once into a State that is const from then on and shared by copies, so
 * reading it needs no lock. The process-wide bundle sits behind a mutex, and main() returns a
 * copy, which keeps its own State alive when an override later replaces the shared one. Resource
 * lookups go through subfolder() before they touch the disk.
 */
#include "Platform/Foundation/Bundle.h"

#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/FileName.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonReader.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace tw {

namespace fs = std::filesystem;

struct Bundle::State {
    fs::path root;
    Json info = Json::object();
};

namespace {

Json loadInfo(const fs::path& root) {
    auto text = readTextFile(root / "Info.json");
    // An unreadable file is passed over silently, while malformed content is reported on stderr;
    // both yield an empty object, so lookups need no special case.
    if (!text) return Json::object();
    auto parsed = json::parse(*text);
    if (!parsed || !parsed->is_object()) {
        std::fprintf(stderr, "Bundle: %s/Info.json is not a JSON object\n", root.c_str());
        return Json::object();
    }
    return std::move(*parsed);
}

// Guarded by mainMutex().
std::optional<Bundle>& mainBundle() {
    static std::optional<Bundle> bundle;
    return bundle;
}

std::mutex& mainMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string lowercase(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

fs::path defaultResourceRoot() {
    if (auto exe = Bundle::executablePath()) return exe->parent_path() / "resources";
    return fs::current_path() / "resources";
}

} // namespace

Bundle::Bundle(fs::path resourceRoot) {
    auto state = std::make_shared<State>();
    state->info = loadInfo(resourceRoot);
    // Moved only after loadInfo() has read the path; the other order would look for Info.json
    // under a moved-from root.
    state->root = std::move(resourceRoot);
    state_ = std::move(state);
}

Bundle Bundle::main() {
    std::lock_guard lock(mainMutex());
    auto& bundle = mainBundle();
    if (!bundle) bundle.emplace(defaultResourceRoot());
    return *bundle;
}

void Bundle::setMainResourceRootOverride(std::optional<fs::path> root) {
    // Built before the lock is taken, so reading Info.json does not hold up callers of main().
    Bundle fresh(root ? *root : defaultResourceRoot());
    std::lock_guard lock(mainMutex());
    mainBundle() = std::move(fresh);
}

std::optional<fs::path> Bundle::executablePath() {
    std::error_code error;
    auto path = fs::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    return path;
}

const fs::path& Bundle::resourceRoot() const { return state_->root; }

std::optional<fs::path> Bundle::subfolder(std::string_view subdirectory) const {
    const fs::path relative{std::string(subdirectory)};
    // Joining an absolute path with operator/ would discard the root altogether.
    if (relative.is_absolute()) return std::nullopt;
    // Compared part by part, so "a/../b" is refused while a folder named "..a" is allowed.
    for (const auto& part : relative) {
        if (part == "..") return std::nullopt;
    }
    return subdirectory.empty() ? state_->root : state_->root / relative;
}

std::optional<fs::path> Bundle::url(std::string_view name, std::string_view extension,
                                    std::string_view subdirectory) const {
    // Accepts "png" and ".png" alike.
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    const std::string fileName = extension.empty() ? std::string(name) : std::string(name) + "." + std::string(extension);
    if (!isBareFileName(fileName)) return std::nullopt;
    auto folder = subfolder(subdirectory);
    if (!folder) return std::nullopt;
    std::error_code error;
    fs::path candidate = *folder / fileName;
    if (!fs::exists(candidate, error)) return std::nullopt;
    return candidate;
}

std::vector<fs::path> Bundle::urls(std::string_view extension, std::string_view subdirectory) const {
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    std::vector<fs::path> found;
    auto folder = subfolder(subdirectory);
    if (!folder) return found;
    const std::string wanted = "." + lowercase(extension);
    std::error_code error;
    // A missing folder sets error at once, so the loop never runs and the result is empty.
    for (fs::directory_iterator it(*folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && lowercase(it->path().extension().string()) == wanted) found.push_back(it->path());
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

const Json& Bundle::infoDictionary() const { return state_->info; }

std::optional<std::string> Bundle::infoString(std::string_view key) const {
    const auto it = state_->info.find(key);
    if (it == state_->info.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<std::string> Bundle::shortVersionString() const { return infoString("CFBundleShortVersionString"); }

std::optional<std::string> Bundle::appGroupIdentifier() const {
    auto id = infoString("AppGroupIdentifier");
    if (!id || id->empty()) return std::nullopt;
    return id;
}

} // namespace tw
