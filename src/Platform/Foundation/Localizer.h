#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tw {

// Gives a POSIX locale name ("fr_FR.UTF-8") or a bare language code.
using LocaleSource = std::function<std::string()>;

// The message locale from the environment, as gettext picks it: LC_ALL, then
// LC_MESSAGES, then LANG; LANGUAGE's first entry wins over them unless the
// locale is "C" or "POSIX" (gettext ignores LANGUAGE then).
std::string currentLocaleName();

// The bare language code of a locale name, lower-case, without script, region,
// encoding or modifier: "fr_FR.UTF-8" -> "fr", "zh-Hant-TW" -> "zh". "C",
// "POSIX", an empty name and anything that is not a plain code give "en".
std::string languageCode(std::string_view localeName);

// String tables: <root>/<code>/<Table>.json for the current language when the
// folder <root>/<code> exists, else <root>/Base/<Table>.json. A table is one
// JSON object of key -> text, loaded once per file and shared by all threads.
// A key that the chosen table lacks (or a table that is missing or unreadable)
// gives the key itself.
class Localizer {
public:
    explicit Localizer(std::filesystem::path stringsRoot, LocaleSource locale = currentLocaleName);

    std::string localized(std::string_view key, std::string_view table = "Localizable") const;

    // Over <main bundle>/strings and the live environment, made on first use.
    static const Localizer& shared();

private:
    using Table = std::unordered_map<std::string, std::string>;
    std::shared_ptr<const Table> table(const std::filesystem::path& file) const;

    std::filesystem::path root_;
    LocaleSource locale_;
    mutable std::mutex mutex_;
    mutable std::map<std::filesystem::path, std::shared_ptr<const Table>> tables_;
};

// The shared localizer's text for key in table.
std::string localized(std::string_view key, std::string_view table = "Localizable");

} // namespace tw
