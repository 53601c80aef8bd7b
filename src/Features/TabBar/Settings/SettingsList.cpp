#include "Features/TabBar/Settings/SettingsList.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Localizer.h"
#include "Platform/Foundation/UUID.h"

#include <filesystem>

namespace tw {

namespace {

struct Row {
    std::string_view title;
    std::optional<std::string_view> icon;
    std::optional<std::string_view> systemIcon;
    std::optional<std::string_view> trailing;
};

constexpr std::string_view kOut = "arrow.up.right";

// In declaration order of SettingsList.
constexpr std::array<Row, 8> kRows{{
    {"settings.item.rate_app", "Like", std::nullopt, std::nullopt},
    {"settings.item.privacy_policy", "Shield Check", std::nullopt, kOut},
    {"settings.item.terms_of_use", "Notebook Minimalistic", std::nullopt, kOut},
    {"settings.item.support", "Dialog", std::nullopt, "chevron.right"},
    {"settings.item.share_app", "Forward", std::nullopt, std::nullopt},
    {"settings.item.tutorials", std::nullopt, "globe", kOut},
    {"settings.item.instagram", "InstagramGlyph", std::nullopt, kOut},
    {"settings.item.language", std::nullopt, "character.bubble", kOut},
}};

const Row& row(SettingsList item) { return kRows[static_cast<std::size_t>(item)]; }

} // namespace

std::string id(SettingsList) { return UUID::random().uuidString(); }
std::string_view titleKey(SettingsList item) { return row(item).title; }
std::string title(SettingsList item) { return localized(titleKey(item)); }
std::optional<std::string_view> icon(SettingsList item) { return row(item).icon; }
std::optional<std::string_view> systemIcon(SettingsList item) { return row(item).systemIcon; }
std::optional<std::string_view> trailingSymbol(SettingsList item) { return row(item).trailing; }

SettingsReducer::Action action(SettingsList item) {
    using R = SettingsReducer;
    switch (item) {
    case SettingsList::rateApp: return R::rateUsTapped{};
    case SettingsList::privacyPolicy: return R::privacyPolicyTapped{};
    case SettingsList::termsOfUse: return R::termsOfUseTapped{};
    case SettingsList::support: return R::supportTapped{};
    case SettingsList::shareApp: return R::shareAppTapped{};
    case SettingsList::tutorials: return R::tutorialsTapped{};
    case SettingsList::instagram: return R::instagramTapped{};
    case SettingsList::language: return R::languageTapped{};
    }
    return R::rateUsTapped{};
}

std::optional<std::string> rowDetail(SettingsList item, const LanguageNamer& nameLanguage) {
    if (item != SettingsList::language || !nameLanguage) return std::nullopt;
    auto name = nameLanguage(appLocalization());
    if (name && name->empty()) return std::nullopt;
    return name;
}

const std::vector<std::vector<SettingsList>>& settingsSections() {
    static const std::vector<std::vector<SettingsList>> sections{
        {SettingsList::language},
        {SettingsList::support, SettingsList::rateApp, SettingsList::shareApp},
        {SettingsList::tutorials, SettingsList::instagram},
        {SettingsList::privacyPolicy, SettingsList::termsOfUse},
    };
    return sections;
}

std::string appLocalization(const std::string& localeName, const std::function<bool(std::string_view)>& hasTables) {
    std::string code = languageCode(localeName);
    return hasTables(code) ? code : std::string("en");
}

std::string appLocalization() {
    const auto root = Bundle::main().resourceRoot() / "strings";
    return appLocalization(currentLocaleName(), [&](std::string_view code) {
        std::error_code error;
        return std::filesystem::is_directory(root / std::string(code), error);
    });
}

} // namespace tw
