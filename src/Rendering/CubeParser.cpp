#include "Rendering/CubeParser.h"

#include "Platform/Foundation/Json.h"
#include "Rendering/CubeTextScanner.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <vector>

namespace tw {

namespace {

constexpr std::size_t kQuotedLineLimit = 80;

std::string quotedLine(std::string_view line) {
    if (line.size() <= kQuotedLineLimit) return std::string(line);
    std::size_t cut = kQuotedLineLimit;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut; // keep whole characters
    return std::string(line.substr(0, cut)) + "...";
}

std::unexpected<CubeParseError> refuse(CubeParseErrorCode code, const std::filesystem::path& file, std::size_t line,
                                       std::string_view lineText, std::string reason) {
    return std::unexpected(CubeParseError{code, file, line, quotedLine(lineText), std::move(reason)});
}

std::expected<std::string, CubeParseError> readBounded(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return refuse(CubeParseErrorCode::unreadable, file, 0, {}, "not a readable file");
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return refuse(CubeParseErrorCode::unreadable, file, 0, {}, ec.message());
    auto tooLarge = [&] {
        return refuse(CubeParseErrorCode::tooLarge, file, 0, {},
                      "larger than the " + std::to_string(kMaximumCubeFileBytes >> 20) + " MiB a LUT file may have");
    };
    if (size > kMaximumCubeFileBytes) return tooLarge();
    std::ifstream in(file, std::ios::binary);
    if (!in) return refuse(CubeParseErrorCode::unreadable, file, 0, {}, "cannot be opened");
    // Read one byte past the cap so a file that grew since the size check is still refused.
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) return refuse(CubeParseErrorCode::unreadable, file, 0, {}, "read failed");
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaximumCubeFileBytes) return tooLarge();
    return text;
}

// A decimal integer: optional sign, ASCII digits, nothing else; must fit 64 bits.
std::optional<std::int64_t> parseSizePiece(std::string_view piece) {
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    if (piece.empty() || piece.front() == '+') return std::nullopt;
    const std::string_view digits = piece.front() == '-' ? piece.substr(1) : piece;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (ec != std::errc{} || end != piece.data() + piece.size()) return std::nullopt;
    return value;
}

float clampToFloat(long double value) {
    constexpr long double maxFloat = std::numeric_limits<float>::max();
    if (value > maxFloat) return std::numeric_limits<float>::infinity();
    if (value < -maxFloat) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// from_chars in one format; a value past float range is rounded the way strtof
// rounds it (to infinity or towards zero) instead of dropping the piece.
std::optional<float> fromChars(std::string_view text, std::chars_format format) {
    const char* first = text.data();
    const char* last = first + text.size();
    float value = 0;
    auto [end, ec] = std::from_chars(first, last, value, format);
    if (ec == std::errc{} && end == last) return value;
    if (ec != std::errc::result_out_of_range) return std::nullopt;
    long double wide = 0;
    auto [wideEnd, wideEc] = std::from_chars(first, last, wide, format);
    if (wideEc != std::errc{} || wideEnd != last) return std::nullopt;
    return clampToFloat(wide);
}

struct Size {
    std::int64_t value = 0;
    std::size_t line = 0;
    std::string_view text;
};

std::optional<Size> findSize(const std::vector<CubeLine>& lines) {
    constexpr std::string_view keyword = "LUT_3D_SIZE";
    for (const CubeLine& line : lines) {
        if (!line.text.starts_with(keyword)) continue;
        const std::vector<std::string_view> pieces = splitCubePieces(line.text);
        if (pieces.size() < 2) continue;
        if (auto value = parseSizePiece(pieces[1])) return Size{*value, line.number, line.text};
    }
    return std::nullopt;
}

// The text past the float range converts to infinity, so "too large" covers both.
std::string nonFiniteName(float value) {
    return std::isnan(value) ? "NaN" : "an infinite or too large value";
}

bool isDataLine(std::string_view line) {
    if (line.empty()) return false;
    const char first = line.front();
    return first != '#' && first != 'T' && first != 'L' && first != 'D';
}

} // namespace

std::string CubeParseError::message() const {
    std::string text = "\"" + file.string() + "\": ";
    if (line > 0) text += "line " + std::to_string(line) + " \"" + lineText + "\": ";
    return text + reason;
}

std::optional<float> parseCubeFloat(std::string_view piece) {
    if (piece.empty() || piece.front() == '\0') return std::nullopt;
    bool negative = false;
    if (piece.front() == '+' || piece.front() == '-') {
        negative = piece.front() == '-';
        piece.remove_prefix(1);
    }
    if (piece.empty() || piece.front() == '+' || piece.front() == '-') return std::nullopt;
    std::optional<float> value;
    if (piece.size() >= 2 && piece[0] == '0' && (piece[1] == 'x' || piece[1] == 'X')) {
        const std::string_view hex = piece.substr(2);
        // After the prefix only hex digits or the point may start: "0xinf" is not a number.
        if (hex.empty() || !(std::isxdigit(static_cast<unsigned char>(hex.front())) || hex.front() == '.')) {
            return std::nullopt;
        }
        value = fromChars(hex, std::chars_format::hex);
    } else {
        value = fromChars(piece, std::chars_format::general);
    }
    if (!value) return std::nullopt;
    return negative ? -*value : *value;
}

std::expected<CubeData, CubeParseError> parseCube(const std::filesystem::path& file) {
    auto text = readBounded(file);
    if (!text) return std::unexpected(text.error());
    return parseCubeText(*text, file);
}

std::expected<CubeData, CubeParseError> parseCubeText(std::string_view text, const std::filesystem::path& file) {
    // The file name becomes the look's name, which the library cache and the
    // projects store as JSON text, and by which an imported look's file is
    // found again to delete it: a name that is not UTF-8 could not make that
    // round trip unchanged, so such a file gives no look, as bad text does.
    const std::string name = file.stem().string();
    if (const auto bad = firstInvalidUtf8(name)) {
        return refuse(CubeParseErrorCode::invalidUtf8, file, 0, {},
                      "the file name is not UTF-8 (invalid byte at offset " + std::to_string(bad->offset) + ")");
    }
    if (const auto bad = firstInvalidUtf8(text)) {
        return refuse(CubeParseErrorCode::invalidUtf8, file, bad->line, {},
                      "not UTF-8 text (invalid byte at offset " + std::to_string(bad->offset) + ")");
    }
    const std::vector<CubeLine> lines = splitCubeLines(text);
    const std::optional<Size> size = findSize(lines);
    if (!size) return refuse(CubeParseErrorCode::noSize, file, 0, {}, "no LUT_3D_SIZE line");
    if (size->value < kMinimumCubeDimension || size->value > kMaximumCubeDimension) {
        return refuse(CubeParseErrorCode::sizeOutOfRange, file, size->line, size->text,
                      "size " + std::to_string(size->value) + " is outside " + std::to_string(kMinimumCubeDimension) +
                          "..." + std::to_string(kMaximumCubeDimension));
    }
    const auto n = static_cast<std::size_t>(size->value);
    const std::size_t expectedEntries = n * n * n;

    // Each entry takes at least six bytes of text ("0 0 0" and a line break), so a
    // short file that claims a large size reserves no more than its text can fill.
    constexpr std::size_t kShortestEntryText = 6;
    std::vector<float> table;
    table.reserve(std::min(expectedEntries, text.size() / kShortestEntryText + 1) * 4);
    const CubeLine* lastDataLine = nullptr;
    for (const CubeLine& line : lines) {
        if (!isDataLine(line.text)) continue;
        float values[4];
        std::size_t count = 0;
        for (std::string_view piece : splitCubePieces(line.text)) {
            const std::optional<float> value = parseCubeFloat(piece);
            if (!value) continue; // words and trailing comments are absorbed
            if (count == 4) {
                count = 5;
                break;
            }
            values[count++] = *value;
        }
        if (count == 0) continue; // an indented comment or a stray word line adds nothing
        if (count != 3 && count != 4) {
            return refuse(CubeParseErrorCode::badDataLine, file, line.number, line.text,
                          "a table line must give 3 or 4 values, this one gives " +
                              (count > 4 ? std::string("more than 4") : std::to_string(count)));
        }
        if (const auto bad = std::find_if(values, values + count, [](float v) { return !std::isfinite(v); });
            bad != values + count) {
            return refuse(CubeParseErrorCode::nonFinite, file, line.number, line.text,
                          "a table value must be a finite number, this line holds " + nonFiniteName(*bad));
        }
        if (table.size() == expectedEntries * 4) {
            return refuse(CubeParseErrorCode::countMismatch, file, line.number, line.text,
                          "more table entries than the " + std::to_string(expectedEntries) + " that size " +
                              std::to_string(n) + " holds");
        }
        table.insert(table.end(), values, values + count);
        if (count == 3) table.push_back(1.0f);
        lastDataLine = &line;
    }
    if (table.size() != expectedEntries * 4) {
        const CubeLine& at = lastDataLine ? *lastDataLine : CubeLine{size->line, size->text};
        return refuse(CubeParseErrorCode::countMismatch, file, at.number, at.text,
                      "the table ends after " + std::to_string(table.size() / 4) + " of the " +
                          std::to_string(expectedEntries) + " entries that size " + std::to_string(n) + " holds");
    }
    table.shrink_to_fit();
    return CubeData{name, std::make_shared<const std::vector<float>>(std::move(table)), size->value};
}

} // namespace tw
