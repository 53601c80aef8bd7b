#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tw {

// An optional sign followed by one or more decimal digits and nothing else,
// within the signed 64-bit range: how document texts such as "09" or
// "daily_notification_3" carry their numbers.
std::optional<std::int64_t> parseWholeNumber(std::string_view text);

// The pieces between separators, empty pieces dropped ("08::30" gives 08, 30).
std::vector<std::string_view> nonEmptyPieces(std::string_view text, char separator);

} // namespace tw
