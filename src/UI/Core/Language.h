#pragma once

#include <optional>
#include <string_view>

namespace tw {

// The interface languages the kit knows by code.
enum class Language { en, ch };

std::string_view rawValue(Language language);
// Exact, case-sensitive: "EN" is no language.
std::optional<Language> languageFromRawValue(std::string_view raw);
// "ch" is Chinese; any other code, and no code, is English.
Language languageFromCode(std::optional<std::string_view> code);

} // namespace tw
