#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tw {

// The panel's top-level tab.
enum class EditingMode { filters, edit, effects };

// The localisation key; the adjust tab's ends in "adjust", not "edit".
std::string_view localizationKey(EditingMode mode);
// The tab's title from "Localizable".
std::string description(EditingMode mode);
std::span<const EditingMode> allEditingModes();

} // namespace tw
