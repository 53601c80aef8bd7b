#include "Platform/Services/LocalRemoteConfig.h"

#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonReader.h"
#include "Platform/Foundation/JsonWriter.h"
#include "Platform/Services/Logger.h"

#include <array>
#include <utility>

namespace tw {

namespace {

constexpr std::array statusNames{"noFetchYet", "success", "failure", "throttled"};

std::optional<RemoteConfigFetchStatus> statusNamed(std::string_view text) {
    for (std::size_t i = 0; i < statusNames.size(); ++i)
        if (text == statusNames[i]) return static_cast<RemoteConfigFetchStatus>(i);
    return std::nullopt;
}

std::expected<LocalRemoteConfig::Values, std::string> valuesOf(const Json& object) {
    if (!object.is_object()) return std::unexpected(std::string("the document is not a JSON object"));
    LocalRemoteConfig::Values values;
    for (const auto& [key, value] : object.items())
        values[key] = value.is_string() ? value.get<std::string>() : json::writeCompact(value);
    return values;
}

Json jsonOf(const LocalRemoteConfig::Values& values) {
    Json object = Json::object();
    for (const auto& [key, value] : values) object[key] = value;
    return object;
}

} // namespace

std::string_view name(RemoteConfigFetchStatus status) { return statusNames.at(static_cast<std::size_t>(status)); }

LocalRemoteConfig::LocalRemoteConfig(Files files, std::function<Date()> now)
    : files_(std::move(files)), now_(std::move(now)) {
    loadState();
}

LocalRemoteConfig::Files LocalRemoteConfig::files(const AppPaths& paths) {
    return {.overrides = paths.config() / "remote_config.json",
            .state = paths.applicationSupport() / "RemoteConfig" / "remote-config-state.json"};
}

std::filesystem::path LocalRemoteConfig::bundledDefaultsFile(const AppPaths& paths) {
    return paths.resources() / "remote_config_defaults.json";
}

std::expected<LocalRemoteConfig::Values, std::string> LocalRemoteConfig::parseValues(std::string_view text) {
    auto parsed = json::parse(text);
    if (!parsed) return std::unexpected(parsed.error().message);
    return valuesOf(*parsed);
}

std::expected<void, std::string> LocalRemoteConfig::registerDefaults(const std::filesystem::path& file) {
    auto text = readTextFile(file);
    auto values = text ? parseValues(*text) : std::unexpected(text.error().message);
    registerDefaults(values.value_or(Values{}));
    if (!values) return std::unexpected(file.string() + ": " + values.error());
    return {};
}

void LocalRemoteConfig::registerDefaults(Values defaults) {
    std::lock_guard lock(mutex_);
    defaults_ = std::move(defaults);
}

void LocalRemoteConfig::applySettings(RemoteConfigSettings settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
}

RemoteConfigFetchStatus LocalRemoteConfig::lastFetchStatus() const {
    std::lock_guard lock(mutex_);
    return status_;
}

bool LocalRemoteConfig::fetch() {
    const Date now = now_();
    {
        std::lock_guard lock(mutex_);
        const double interval = static_cast<double>(settings_.minimumFetchInterval.count());
        if (lastSuccess_ && now.secondsSince(*lastSuccess_) >= 0 && now.secondsSince(*lastSuccess_) < interval)
            return true; // answered from the values already fetched, as a cache would
    }
    std::expected<Values, std::string> values = Values{};
    std::error_code error;
    if (std::filesystem::exists(files_.overrides, error)) {
        auto text = readTextFile(files_.overrides);
        values = text ? parseValues(*text) : std::unexpected(text.error().message);
    } else if (error) {
        values = std::unexpected(error.message());
    }
    std::lock_guard lock(mutex_);
    if (values) {
        fetched_ = std::move(*values);
        status_ = RemoteConfigFetchStatus::success;
        lastSuccess_ = now;
    } else {
        Logger::shared().warning("Remote configuration " + files_.overrides.string() + ": " + values.error());
        status_ = RemoteConfigFetchStatus::failure;
    }
    saveStateLocked();
    return values.has_value();
}

bool LocalRemoteConfig::activate() {
    std::lock_guard lock(mutex_);
    if (active_ == fetched_) return false;
    active_ = fetched_;
    saveStateLocked();
    return true;
}

std::string LocalRemoteConfig::activeValue(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return {};
}

std::optional<std::string> LocalRemoteConfig::defaultValue(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return std::nullopt;
}

// A state file that cannot be read is a lost cache, not lost data: the next
// fetch rebuilds it from the override file.
void LocalRemoteConfig::loadState() {
    if (files_.state.empty()) return;
    auto text = readTextFile(files_.state);
    if (!text) return;
    auto parsed = json::parse(*text);
    if (!parsed || !parsed->is_object()) return;
    const Json& state = *parsed;
    if (auto status = json::readString(state, "lastFetchStatus"))
        status_ = statusNamed(*status).value_or(RemoteConfigFetchStatus::noFetchYet);
    if (auto last = json::readDateMillisecondsSince1970(state, "lastSuccessfulFetch")) lastSuccess_ = *last;
    if (state.contains("fetched")) fetched_ = valuesOf(state["fetched"]).value_or(Values{});
    if (state.contains("active")) active_ = valuesOf(state["active"]).value_or(Values{});
}

void LocalRemoteConfig::saveStateLocked() const {
    if (files_.state.empty()) return;
    Json state = {{"lastFetchStatus", std::string(name(status_))}};
    if (lastSuccess_) state["lastSuccessfulFetch"] = json::fromDateMillisecondsSince1970(*lastSuccess_);
    state["fetched"] = jsonOf(fetched_);
    state["active"] = jsonOf(active_);
    auto made = createDirectories(files_.state.parent_path());
    auto written = made ? writeFileAtomically(files_.state, json::writePretty(state)) : std::unexpected(made.error());
    if (!written) Logger::shared().warning(written.error().message);
}

} // namespace tw
