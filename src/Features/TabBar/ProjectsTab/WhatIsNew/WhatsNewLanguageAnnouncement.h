#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// The languages the card can announce, by their strings-folder codes.
enum class TargetLanguage { spanish, french };

inline constexpr std::array<TargetLanguage, 2> allTargetLanguages{TargetLanguage::spanish, TargetLanguage::french};

std::string_view rawValue(TargetLanguage language);
std::optional<TargetLanguage> targetLanguage(std::string_view rawValue);

// The key's text in the language's own table, whatever the interface language
// is, so the announcement speaks the language it announces. Without that
// table, the text of the current language; a missing key gives the key.
std::string localized(TargetLanguage language, std::string_view key);
// The same over another strings folder (tests).
std::string localized(TargetLanguage language, std::string_view key, const std::filesystem::path& stringsRoot);

// The card's alternative content: news of an interface language.
struct WhatsNewLanguageAnnouncement {
    enum class Variant { announce, offerToSwitch };

    TargetLanguage language = TargetLanguage::spanish;
    Variant variant = Variant::announce;

    friend bool operator==(const WhatsNewLanguageAnnouncement&, const WhatsNewLanguageAnnouncement&) = default;
};

} // namespace tw
