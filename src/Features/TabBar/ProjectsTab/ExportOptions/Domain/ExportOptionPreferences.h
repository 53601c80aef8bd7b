#pragma once

#include "Persistence/FileSystem/UserDefault.h"
#include "Video/ExportOptions/ExportOptionsTab.h"
#include "Video/ExportOptions/ProExportSettings.h"

#include <string>
#include <string_view>

namespace tw {

// The user's last choices on the options card, kept as the raw values. Anything
// else under the key (another type, another spelling such as "ProRes") reads as
// nothing, so the caller's default applies.
inline constexpr std::string_view kPreferredExportCodecKey = "preferredExportCodec";
inline constexpr std::string_view kPreferredExportTabKey = "preferredExportTab";

template <>
struct UserDefaultsValue<ProExportCodec> {
    static std::optional<ProExportCodec> read(const UserDefaults& d, std::string_view key) {
        const auto raw = d.string(key);
        return raw ? proExportCodecFromRawValue(*raw) : std::nullopt;
    }
    static std::expected<void, FileError> write(UserDefaults& d, std::string_view key, ProExportCodec codec) {
        return d.setString(key, rawValue(codec));
    }
};

template <>
struct UserDefaultsValue<ExportOptionsTab> {
    static std::optional<ExportOptionsTab> read(const UserDefaults& d, std::string_view key) {
        const auto raw = d.string(key);
        return raw ? exportOptionsTabFromRawValue(*raw) : std::nullopt;
    }
    static std::expected<void, FileError> write(UserDefaults& d, std::string_view key, ExportOptionsTab tab) {
        return d.setString(key, rawValue(tab));
    }
};

} // namespace tw
