#pragma once

#include "Platform/Foundation/AppPaths.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/JsonFwd.h"
#include "Platform/Services/RemoteConfig.h"

#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace tw {

// Remote configuration on a machine that asks no server. Defaults come from a
// bundled JSON object ("remote_config_defaults.json"); a fetch reads the
// optional override file the user or a test may place in the config folder
// ("remote_config.json"); the fetched and active values and the outcome of the
// last fetch are kept in a state file under Application Support, so they
// survive a relaunch as a service's cache would.
//
// Both documents map a key to its value: a JSON string is taken as the value's
// text, any other JSON value is written out compactly, so a document may be
// nested as an object instead of escaped into a string. A missing override
// file is a successful fetch of no values (the defaults stay in force); an
// unreadable or malformed one is a failed fetch that keeps what was fetched
// before.
class LocalRemoteConfig final : public RemoteConfig {
public:
    using Values = std::map<std::string, std::string, std::less<>>;

    struct Files {
        std::filesystem::path overrides;
        std::filesystem::path state; // no persistence when empty
    };

    explicit LocalRemoteConfig(Files files, std::function<Date()> now = Date::now);

    static Files files(const AppPaths& paths);
    static std::filesystem::path bundledDefaultsFile(const AppPaths& paths);

    // Replaces the registered defaults with those of the file; on an error the
    // defaults are left empty and the error says why.
    std::expected<void, std::string> registerDefaults(const std::filesystem::path& file);
    void registerDefaults(Values defaults);

    void applySettings(RemoteConfigSettings settings) override;
    RemoteConfigFetchStatus lastFetchStatus() const override;
    bool fetch() override;
    bool activate() override;
    std::string activeValue(std::string_view key) const override;
    std::optional<std::string> defaultValue(std::string_view key) const override;

    // A JSON object of keys to values (see above) as a value table.
    static std::expected<Values, std::string> parseValues(std::string_view text);

private:
    void loadState();
    void saveStateLocked() const;

    Files files_;
    std::function<Date()> now_;
    mutable std::mutex mutex_;
    RemoteConfigSettings settings_;
    RemoteConfigFetchStatus status_ = RemoteConfigFetchStatus::noFetchYet;
    std::optional<Date> lastSuccess_;
    Values defaults_;
    Values fetched_;
    Values active_;
};

} // namespace tw
