/*
 * Copies the format text once from left to right, replacing placeholders as it meets them. At each
 * percent sign the doubled form is tried first, then placeholderAt decides whether a placeholder
 * starts there and how long it is. Inserted arguments are not scanned again, so a percent sign
 * inside one stays as it is.
 */
#include "UI/Core/LocalizedFormat.h"

#include <cstddef>
#include <optional>

namespace tw {

namespace {

struct Placeholder {
    std::size_t length = 0;                // characters the placeholder spans, '%' included
    std::optional<std::size_t> position;   // 1-based; none for a plain "%@"
};

// The placeholder that starts at `at` (a '%'); none when the text there is not one.
std::optional<Placeholder> placeholderAt(std::string_view format, std::size_t at) {
    std::size_t i = at + 1;
    if (i < format.size() && format[i] == '@') return Placeholder{2, std::nullopt};
    std::size_t number = 0;
    const std::size_t digitsStart = i;
    // At most nine digits are read, which keeps the number from overflowing; a tenth digit then
    // fails the '$' test, and the text is no placeholder.
    while (i < format.size() && format[i] >= '0' && format[i] <= '9' && i - digitsStart < 9) {
        number = number * 10 + static_cast<std::size_t>(format[i] - '0');
        ++i;
    }
    if (i == digitsStart || number == 0) return std::nullopt;
    // In "%12$@" the index stops at the '$', three past the '%', so the length is 3 + 2 = 5.
    if (i + 1 < format.size() && format[i] == '$' && format[i + 1] == '@') return Placeholder{i + 2 - at, number};
    return std::nullopt;
}

} // namespace

std::string formatLocalized(std::string_view format, std::span<const std::string_view> arguments) {
    std::string out;
    out.reserve(format.size());
    std::size_t nextSequential = 0;
    for (std::size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        const auto placeholder = placeholderAt(format, i);
        if (!placeholder) {
            out += format[i++];
            continue;
        }
        // Numbered placeholders leave the counter alone: in "%2$@ %@" the second one still takes
        // the first argument.
        const std::size_t index = placeholder->position ? *placeholder->position - 1 : nextSequential++;
        if (index < arguments.size()) out += arguments[index];
        else out += format.substr(i, placeholder->length);
        i += placeholder->length;
    }
    return out;
}

} // namespace tw
