#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace tw {

// Fills a localised text with the caller's arguments. Translations are data,
// not code: a translator's "%2$@" must never reach past what the caller gave,
// so this never hands the text to printf.
//
//   "%@"    the next argument in order (counted over the "%@" seen so far)
//   "%N$@"  argument N, counting from 1
//   "%%"    a percent sign
//
// A placeholder whose argument is missing stays in the text as written, which
// shows the faulty translation instead of reading memory that is not there.
// Any other "%" sequence ("%d", "%s", a lone "%") is copied unchanged.
std::string formatLocalized(std::string_view format, std::span<const std::string_view> arguments);

inline std::string formatLocalized(std::string_view format, std::initializer_list<std::string_view> arguments) {
    return formatLocalized(format, std::span<const std::string_view>(arguments.begin(), arguments.size()));
}

} // namespace tw
