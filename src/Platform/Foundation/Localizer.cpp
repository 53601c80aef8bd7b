/*
 * Looks up display strings by key in JSON tables kept in one folder per language. Each lookup asks
 * for the locale, reduces it to a language code, picks that language's folder or Base, and
 * searches the table there; when nothing is found the key itself is the answer. Tables are loaded
 * on first use and cached by path under mutex_, so lookups may come from several threads.
 */
#include "Platform/Foundation/Localizer.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/FileName.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonReader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace tw {

namespace fs = std::filesystem;

namespace {

// Unset and empty variables both come back empty, so an empty LC_ALL falls through to the next
// one.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool isPosixDefault(std::string_view locale) {
    return locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0;
}

} // namespace

std::string currentLocaleName() {
    std::string locale = variable("LC_ALL");
    if (locale.empty()) locale = variable("LC_MESSAGES");
    if (locale.empty()) locale = variable("LANG");
    // LANGUAGE counts only when a real locale is set. With LANG=de_DE.UTF-8 and LANGUAGE=fr:en the
    // result is "fr"; with LANG=C, LANGUAGE is ignored.
    if (!locale.empty() && !isPosixDefault(locale)) {
        const std::string languages = variable("LANGUAGE");
        const std::string first = languages.substr(0, languages.find(':'));
        if (!first.empty()) return first;
    }
    return locale;
}

// "pt_BR.UTF-8" gives "pt", and "../x" gives "en" because nothing precedes the first dot.
std::string languageCode(std::string_view localeName) {
    if (localeName.empty() || isPosixDefault(localeName)) return "en";
    const auto end = localeName.find_first_of("_-.@");
    std::string code(localeName.substr(0, end));
    // Only a plain code may name a folder: anything else cannot leave the strings root.
    if (code.empty() || !std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalpha(c); }))
        return "en";
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return code;
}

Localizer::Localizer(fs::path stringsRoot, LocaleSource locale)
    : root_(std::move(stringsRoot)), locale_(std::move(locale)) {}

std::string Localizer::localized(std::string_view key, std::string_view tableName) const {
    const std::string fileName = std::string(tableName) + ".json";
    // Both tests count: an empty table name would still make the bare file name ".json".
    if (!isBareFileName(tableName) || !isBareFileName(fileName)) return std::string(key);
    std::error_code error;
    const fs::path languageFolder = root_ / languageCode(locale_ ? locale_() : std::string());
    // The choice is made per folder, not per key: a key missing from an existing language folder
    // is not looked up in Base. With the error argument, a failed check reads as false instead of
    // throwing.
    const fs::path folder = fs::is_directory(languageFolder, error) ? languageFolder : root_ / "Base";
    const auto strings = table(folder / fileName);
    const auto it = strings->find(std::string(key));
    return it == strings->end() ? std::string(key) : it->second;
}

// The file is read without the lock, so a slow load does not hold up lookups of cached tables. A
// file that cannot be read or parsed leaves an empty table in the cache, so it is not tried again.
std::shared_ptr<const Localizer::Table> Localizer::table(const fs::path& file) const {
    {
        std::lock_guard lock(mutex_);
        if (auto it = tables_.find(file); it != tables_.end()) return it->second;
    }
    auto loaded = std::make_shared<Table>();
    if (auto text = readTextFile(file)) {
        auto parsed = json::parse(*text);
        if (parsed && parsed->is_object()) {
            for (const auto& [key, value] : parsed->items()) {
                if (value.is_string()) loaded->emplace(key, value.get<std::string>());
            }
        } else {
            std::fprintf(stderr, "Localizer: %s is not a JSON object of strings\n", file.c_str());
        }
    }
    std::lock_guard lock(mutex_);
    // Another thread may have loaded it meanwhile; the first one in is kept.
    return tables_.emplace(file, std::move(loaded)).first->second;
}

// Built on the first call, which the language makes safe across threads; the resource root is read
// only then.
const Localizer& Localizer::shared() {
    static const Localizer instance(Bundle::main().resourceRoot() / "strings");
    return instance;
}

std::string localized(std::string_view key, std::string_view table) { return Localizer::shared().localized(key, table); }

} // namespace tw
