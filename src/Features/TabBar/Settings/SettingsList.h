#pragma once

#include "Features/TabBar/Settings/SettingsReducer.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// The rows of the settings page, in declaration order. The page groups them
// into cards by `settingsSections()`, not by this order.
enum class SettingsList { rateApp, privacyPolicy, termsOfUse, support, shareApp, tutorials, instagram, language };

inline constexpr std::array<SettingsList, 8> allSettingsListCases{
    SettingsList::rateApp,   SettingsList::privacyPolicy, SettingsList::termsOfUse, SettingsList::support,
    SettingsList::shareApp,  SettingsList::tutorials,     SettingsList::instagram,  SettingsList::language,
};

// A fresh identifier on every read: rows built from a case keep no identity
// from one rebuild of the page to the next.
std::string id(SettingsList row);
std::string_view titleKey(SettingsList row);
// Localised on every read.
std::string title(SettingsList row);
// The asset image of the row; none for the rows drawn with a system symbol.
std::optional<std::string_view> icon(SettingsList row);
std::optional<std::string_view> systemIcon(SettingsList row);
// The symbol at the trailing end: an arrow for pages outside the app, a
// chevron for a screen of its own.
std::optional<std::string_view> trailingSymbol(SettingsList row);
SettingsReducer::Action action(SettingsList row);

// The display name of a language code in the current locale, capitalised;
// none when the locale cannot name it. Naming languages takes the toolkit's
// locale data, so the screen supplies it.
using LanguageNamer = std::function<std::optional<std::string>(std::string_view languageCode)>;
// The language row's value: the name of the language the app runs in; the
// other rows have none.
std::optional<std::string> rowDetail(SettingsList row, const LanguageNamer& nameLanguage);

// The cards of the settings page, top to bottom, each with its rows in order.
const std::vector<std::vector<SettingsList>>& settingsSections();

// The localisation the app runs in: the current language when the string
// tables have a folder for it, else "en" (the base tables are English).
std::string appLocalization();
std::string appLocalization(const std::string& localeName, const std::function<bool(std::string_view)>& hasTables);

} // namespace tw
