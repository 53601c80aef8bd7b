#pragma once

#include "Platform/Foundation/Localizer.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tw {

// "Up to N MB" below 1000 decimal megabytes (N rounded half away from zero),
// else "Up to X.Y GB" with one fraction digit and the locale's decimal mark.
// The texts are "export.options.estimate_up_to_mb" / "..._gb" of the
// Localizable table; each has one "%@" (or "%1$@") placeholder.
std::string estimateText(std::int64_t bytes, const Localizer& localizer, char decimalSeparator);
// With the shared localizer and the current locale.
std::string estimateText(std::int64_t bytes);

// The decimal mark of a POSIX locale name; '.' when the locale is unknown here.
char decimalSeparator(const std::string& localeName);

} // namespace tw
