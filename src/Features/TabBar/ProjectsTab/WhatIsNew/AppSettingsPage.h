#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tw {

// Where the system keeps this program's own settings page, as a URL the URL
// opener accepts. The desktop has no such page, so the live value is none;
// the dependency lets a desktop that does have one name it.
struct AppSettingsPageKey {
    using Value = std::optional<std::string>;
    static constexpr std::string_view name = "appSettingsPage";
    static Value liveValue() { return std::nullopt; }
    static Value testValue() { return std::nullopt; }
};

} // namespace tw
