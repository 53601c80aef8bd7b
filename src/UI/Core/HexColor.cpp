/*
 * Turns colour text into channel values in three steps: the ends are trimmed, the length is
 * checked, and the hex digits are read into one integer that is split into bytes. Only text that
 * fails the length check becomes white; bad digits merely shorten the number.
 */
#include "UI/Core/HexColor.h"

#include <cctype>
#include <cstdint>

namespace tw {

namespace {

// Letters beyond ASCII count as letters: they are never trimmed.
bool isAlphanumeric(unsigned char c) { return c >= 0x80 || std::isalnum(c); }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && !isAlphanumeric(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && !isAlphanumeric(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    // UTF-8 continuation bytes (10xxxxxx) are skipped, so a two-byte letter counts once.
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

std::uint64_t scanHex(std::string_view text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    std::uint64_t value = 0;
    for (unsigned char c : text) {
        if (!std::isxdigit(c)) break;
        value = value * 16 + static_cast<std::uint64_t>(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    return value;
}

} // namespace

RGBColor colorFromHex(std::string_view hex) {
    const std::string_view text = trimmed(hex);
    // Six two-byte letters pass the first test but fill twelve bytes, so the second rejects them.
    // At most six digits reach scanHex, which therefore cannot overflow.
    if (characterCount(text) != 6 || text.size() != 6) return {1, 1, 1, 1};
    const std::uint64_t value = scanHex(text);
    // For "#18BE55", shift 16 leaves 0x18, so red is 24 / 255, about 0.094.
    const auto channel = [value](int shift) { return static_cast<double>((value >> shift) & 0xFF) / 255.0; };
    return {channel(16), channel(8), channel(0), 1};
}

} // namespace tw
