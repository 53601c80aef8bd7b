#pragma once

#include "Rendering/CubeData.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// Larger .cube files are refused unread: 129³ entries, the largest size accepted,
// take about 60 MiB of text.
inline constexpr std::uintmax_t kMaximumCubeFileBytes = 128ull * 1024 * 1024;
inline constexpr std::int64_t kMinimumCubeDimension = 2;
inline constexpr std::int64_t kMaximumCubeDimension = 129;

enum class CubeParseErrorCode {
    unreadable,     // missing, not a regular file, or a read failure
    tooLarge,       // over kMaximumCubeFileBytes
    invalidUtf8,    // the text, or the file name that names the look, is not UTF-8
    noSize,         // no usable "LUT_3D_SIZE" line
    sizeOutOfRange, // the size is outside 2...129
    badDataLine,    // a table line giving neither 3 nor 4 values
    countMismatch,  // the table does not hold size³ entries
    nonFinite,      // a table value that is NaN, infinite or past the float range
};

// Why a file gives no look. `line` is 1-based; 0 when the fault belongs to no line.
struct CubeParseError {
    CubeParseErrorCode code = CubeParseErrorCode::unreadable;
    std::filesystem::path file;
    std::size_t line = 0;
    std::string lineText;
    std::string reason;

    // "<file>": line <n> "<text>": <reason>   (or "<file>": <reason> without a line)
    std::string message() const;
};

// Reads a .cube file into a table. Lenient about what does not shift the table
// (comments, keyword and domain lines, words after the numbers, lines that give
// no value); strict about what would let the cube read the wrong entries, and
// about values no colour can be made of (NaN, infinity, past the float range),
// which would turn every pixel that meets them black.
std::expected<CubeData, CubeParseError> parseCube(const std::filesystem::path& file);
// Same, over text already in memory; `file` names the source in errors and gives the look its name.
std::expected<CubeData, CubeParseError> parseCubeText(std::string_view text, const std::filesystem::path& file);

// The strtof-like conversion of one table piece in the C locale: decimal or
// hexadecimal with optional sign and exponent, "inf"/"infinity"/"nan"; the whole
// piece must be consumed.
std::optional<float> parseCubeFloat(std::string_view piece);

} // namespace tw
