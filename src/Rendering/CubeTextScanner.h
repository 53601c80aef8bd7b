#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tw {

// The text-level rules of .cube reading, kept apart from the table rules.

struct CubeLine {
    std::size_t number = 0; // 1-based, as an editor shows it (CR LF counts as one break)
    std::string_view text;
};

// Lines end at LF, VT, FF, CR, NEL (U+0085), U+2028 and U+2029. Empty lines are
// kept out of the result but still counted. A leading byte-order mark is skipped,
// so a size line in first position is still found.
std::vector<CubeLine> splitCubeLines(std::string_view text);

// Pieces of a line split at horizontal whitespace: tab and the Unicode space
// separators (U+0020, U+00A0, U+1680, U+2000...U+200A, U+202F, U+205F, U+3000).
std::vector<std::string_view> splitCubePieces(std::string_view line);

struct InvalidUtf8 {
    std::size_t offset = 0;
    std::size_t line = 0;
};
// The first byte that breaks UTF-8 (overlong forms, surrogates and code points
// past U+10FFFF included), with its line; none for valid text.
std::optional<InvalidUtf8> firstInvalidUtf8(std::string_view text);

} // namespace tw
