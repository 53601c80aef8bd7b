#include "Rendering/CubeTextScanner.h"

namespace tw {

namespace {

unsigned char byteAt(std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

// Length of the line break starting at i, 0 when there is none. CR LF is one break.
std::size_t lineBreakLength(std::string_view text, std::size_t i) {
    const unsigned char c = byteAt(text, i);
    if (c == '\r') return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    if (c == '\n' || c == '\v' || c == '\f') return 1;
    if (c == 0xC2 && i + 1 < text.size() && byteAt(text, i + 1) == 0x85) return 2; // NEL
    if (c == 0xE2 && i + 2 < text.size() && byteAt(text, i + 1) == 0x80 &&
        (byteAt(text, i + 2) == 0xA8 || byteAt(text, i + 2) == 0xA9)) {
        return 3; // line and paragraph separators
    }
    return 0;
}

// Length of the horizontal space starting at i, 0 when there is none.
std::size_t spaceLength(std::string_view line, std::size_t i) {
    const unsigned char c = byteAt(line, i);
    if (c == ' ' || c == '\t') return 1;
    const std::size_t left = line.size() - i;
    if (c == 0xC2 && left >= 2 && byteAt(line, i + 1) == 0xA0) return 2;
    if (c == 0xE1 && left >= 3 && byteAt(line, i + 1) == 0x9A && byteAt(line, i + 2) == 0x80) return 3;
    if (c == 0xE2 && left >= 3) {
        const unsigned char b1 = byteAt(line, i + 1);
        const unsigned char b2 = byteAt(line, i + 2);
        if (b1 == 0x80 && (b2 <= 0x8A || b2 == 0xAF)) return 3; // U+2000...U+200A, U+202F
        if (b1 == 0x81 && b2 == 0x9F) return 3;                 // U+205F
    }
    if (c == 0xE3 && left >= 3 && byteAt(line, i + 1) == 0x80 && byteAt(line, i + 2) == 0x80) return 3;
    return 0;
}

// Length of the well-formed UTF-8 sequence at i, 0 when it is malformed.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
    const unsigned char c = byteAt(text, i);
    if (c < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) length = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;  // overlong
        if (c == 0xED) high = 0x9F; // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;  // overlong
        if (c == 0xF4) high = 0x8F; // past U+10FFFF
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    const unsigned char second = byteAt(text, i + 1);
    if (second < low || second > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if ((byteAt(text, i + k) & 0xC0) != 0x80) return 0;
    }
    return length;
}

} // namespace

std::vector<CubeLine> splitCubeLines(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<CubeLine> lines;
    std::size_t number = 1;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t breakLength = lineBreakLength(text, i);
        if (breakLength == 0) {
            ++i;
            continue;
        }
        if (i > start) lines.push_back({number, text.substr(start, i - start)});
        ++number;
        i += breakLength;
        start = i;
    }
    if (start < text.size()) lines.push_back({number, text.substr(start)});
    return lines;
}

std::vector<std::string_view> splitCubePieces(std::string_view line) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t space = spaceLength(line, i);
        if (space == 0) {
            ++i;
            continue;
        }
        if (i > start) pieces.push_back(line.substr(start, i - start));
        i += space;
        start = i;
    }
    if (start < line.size()) pieces.push_back(line.substr(start));
    return pieces;
}

std::optional<InvalidUtf8> firstInvalidUtf8(std::string_view text) {
    std::size_t line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = sequenceLength(text, i);
        if (length == 0) return InvalidUtf8{i, line};
        if (const std::size_t breakLength = lineBreakLength(text, i); breakLength > 0) {
            ++line;
            i += breakLength;
            continue;
        }
        i += length;
    }
    return std::nullopt;
}

} // namespace tw
