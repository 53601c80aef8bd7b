#include "Platform/Foundation/UserDefaults.h"

#include "Platform/Foundation/Json.h"

#include "Platform/Foundation/AppPaths.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/JsonReader.h"
#include "Platform/Foundation/JsonWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

namespace tw {

namespace fs = std::filesystem;

namespace {

// Data values are tagged so that they never read back as plain strings.
constexpr std::string_view kDataTag = "base64";

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// A free name beside the file: "<name>.corrupt-<stamp>", then "-2", "-3", ...
fs::path setAsideName(const fs::path& file) {
    const std::string base = file.filename().string() + ".corrupt-" + utcStamp();
    fs::path candidate = file.parent_path() / base;
    std::error_code error;
    for (int n = 2; fs::exists(candidate, error); ++n) candidate = file.parent_path() / (base + "-" + std::to_string(n));
    return candidate;
}

} // namespace

struct UserDefaults::Documents {
    Json values = Json::object();
    Json registered = Json::object();
};

UserDefaults::UserDefaults(fs::path file) : file_(std::move(file)), documents_(std::make_unique<Documents>()) { load(); }

UserDefaults::~UserDefaults() = default;

UserDefaults& UserDefaults::standard() {
    static UserDefaults instance(AppPaths::shared().userDefaultsFile());
    return instance;
}

void UserDefaults::load() {
    auto text = readTextFile(file_);
    if (!text) {
        if (text.error().code != FileErrorCode::notFound) {
            std::fprintf(stderr, "UserDefaults: %s; settings start empty and will not be saved\n",
                         text.error().message.c_str());
            blocked_ = text.error();
        }
        return;
    }
    auto parsed = json::parse(*text);
    if (parsed && parsed->is_object()) {
        documents_->values = std::move(*parsed);
        return;
    }
    const fs::path aside = setAsideName(file_);
    if (::rename(file_.c_str(), aside.c_str()) != 0) {
        blocked_ = FileError::fromErrno(errno, "move the unreadable settings file aside", file_);
        std::fprintf(stderr, "UserDefaults: %s; settings start empty and will not be saved\n", blocked_->message.c_str());
        return;
    }
    setAside_ = aside;
    std::fprintf(stderr, "UserDefaults: %s was not a JSON object; moved it to %s\n", file_.c_str(), aside.c_str());
}

std::optional<Json> UserDefaults::lookup(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (auto it = documents_->values.find(key); it != documents_->values.end()) return *it;
    if (auto it = documents_->registered.find(key); it != documents_->registered.end()) return *it;
    return std::nullopt;
}

template <typename T, typename Reader>
static std::optional<T> readAs(const std::optional<Json>& value, Reader read) {
    if (!value) return std::nullopt;
    auto result = read(*value);
    if (!result) return std::nullopt;
    return std::move(*result);
}

std::optional<bool> UserDefaults::boolValue(std::string_view key) const { return readAs<bool>(lookup(key), json::asBool); }

std::optional<std::int64_t> UserDefaults::integer(std::string_view key) const {
    return readAs<std::int64_t>(lookup(key), json::asInt64);
}

std::optional<double> UserDefaults::doubleValue(std::string_view key) const {
    return readAs<double>(lookup(key), json::asDouble);
}

std::optional<std::string> UserDefaults::string(std::string_view key) const {
    return readAs<std::string>(lookup(key), json::asString);
}

std::optional<std::vector<std::string>> UserDefaults::stringArray(std::string_view key) const {
    return readAs<std::vector<std::string>>(
        lookup(key), [](const Json& v) { return json::asArrayOf<std::string>(v, json::asString); });
}

std::optional<Bytes> UserDefaults::data(std::string_view key) const {
    const auto value = lookup(key);
    if (!value || !value->is_object() || value->size() != 1) return std::nullopt;
    const auto it = value->find(kDataTag);
    if (it == value->end() || !it->is_string()) return std::nullopt;
    return base64::decode(it->get_ref<const std::string&>());
}

std::optional<Json> UserDefaults::object(std::string_view key) const { return lookup(key); }

std::expected<void, FileError> UserDefaults::setBool(std::string_view key, bool value) { return store(key, Json(value)); }

std::expected<void, FileError> UserDefaults::setInteger(std::string_view key, std::int64_t value) {
    return store(key, Json(value));
}

std::expected<void, FileError> UserDefaults::setDouble(std::string_view key, double value) {
    return store(key, Json(value));
}

std::expected<void, FileError> UserDefaults::setString(std::string_view key, std::string_view value) {
    return store(key, Json(std::string(value)));
}

std::expected<void, FileError> UserDefaults::setStringArray(std::string_view key, const std::vector<std::string>& value) {
    return store(key, Json(value));
}

std::expected<void, FileError> UserDefaults::setData(std::string_view key, const Bytes& value) {
    return store(key, Json{{std::string(kDataTag), base64::encode(value)}});
}

std::expected<void, FileError> UserDefaults::setObject(std::string_view key, Json value) {
    return store(key, std::move(value));
}

std::expected<void, FileError> UserDefaults::remove(std::string_view key) { return store(key, std::nullopt); }

std::expected<void, FileError> UserDefaults::store(std::string_view key, std::optional<Json> value) {
    std::lock_guard lock(mutex_);
    // The change stands in memory even when it cannot be saved; the caller learns it was not.
    if (value) documents_->values[std::string(key)] = std::move(*value);
    else documents_->values.erase(std::string(key));
    if (blocked_) return std::unexpected(*blocked_);
    if (auto made = createDirectories(file_.parent_path()); !made) return made;
    return writeFileAtomically(file_, json::writePretty(documents_->values));
}

std::vector<std::string> UserDefaults::keys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [key, _] : documents_->values.items()) out.push_back(key);
    std::sort(out.begin(), out.end());
    return out;
}

void UserDefaults::registerDefaults(const Json& defaults) {
    if (!defaults.is_object()) return;
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : defaults.items()) documents_->registered[key] = value;
}

std::optional<fs::path> UserDefaults::setAsidePath() const {
    std::lock_guard lock(mutex_);
    return setAside_;
}

} // namespace tw
