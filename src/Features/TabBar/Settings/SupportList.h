#pragma once

#include "Features/TabBar/Settings/SettingsReducer.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// The rows of the support screen, in the order it shows them. None has an
// image or a value text.
enum class SupportList { faq, contactUs, reportBug, requestFeature };

inline constexpr std::array<SupportList, 4> allSupportListCases{
    SupportList::faq, SupportList::contactUs, SupportList::reportBug, SupportList::requestFeature};

std::string_view titleKey(SupportList row);
// Localised on every read.
std::string title(SupportList row);
std::string_view systemIcon(SupportList row);
// Only the FAQ row, which opens a screen of its own, has one.
std::optional<std::string_view> trailingSymbol(SupportList row);
SettingsReducer::Action action(SupportList row);

} // namespace tw
