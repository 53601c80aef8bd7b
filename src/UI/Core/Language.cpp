/*
 * Maps the interface language to its text code and back, with a strict lookup that can fail and a
 * lenient one that falls back to English.
 */
#include "UI/Core/Language.h"

namespace tw {

std::string_view rawValue(Language language) { return language == Language::ch ? "ch" : "en"; }

std::optional<Language> languageFromRawValue(std::string_view raw) {
    if (raw == "en") return Language::en;
    if (raw == "ch") return Language::ch;
    return std::nullopt;
}

Language languageFromCode(std::optional<std::string_view> code) {
    return code && *code == "ch" ? Language::ch : Language::en;
}

} // namespace tw
