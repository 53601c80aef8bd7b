#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tw {

// The keys of the remote configuration, each naming one document.
enum class ConfigKey { push_notifications };

inline constexpr std::array allConfigKeys{ConfigKey::push_notifications};

constexpr std::string_view rawValue(ConfigKey key) {
    switch (key) {
    case ConfigKey::push_notifications: return "push_notifications";
    }
    return {};
}

// No value for a text that is no key's raw value (compared exactly).
constexpr std::optional<ConfigKey> configKey(std::string_view raw) {
    for (const ConfigKey key : allConfigKeys)
        if (rawValue(key) == raw) return key;
    return std::nullopt;
}

} // namespace tw
