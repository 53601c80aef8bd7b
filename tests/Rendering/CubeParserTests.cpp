/*
 * Feeds small cube files to the parser and checks the table, the name or the exact error that
 * comes back. Most cases write their text to a temporary file and call parseCube on it, because
 * the look's name and the error messages depend on the file name. One table lists variants that
 * must all yield the same size-2 cube, another lists broken files with the expected code, line
 * number and line text. The remaining tests cover number conversion, file names, file size and the
 * loader built on top.
 */
#include "Rendering/CubeLoader.h"
#include "Rendering/CubeParser.h"
#include "RenderingTestSupport.h"

#include <cmath>
#include <vector>

namespace tw {
namespace {

using testing::TempFolder;
using testing::writeText;

// Eight entries of a size-2 cube, one line each, "\n"-joined after the header.
std::string eightLines(const std::string& separator = "\n") {
    // Red changes fastest: entry 1 is "1 0 0" and entry 4 is "0 0 1". With a one-byte separator an
    // entry takes 6 bytes, so the cases below use substr(6) to drop the first entry and substr(12)
    // to drop two. A three-byte separator makes it 8 bytes, and 32 then cuts after four entries.
    // Changing the number format would break these offsets.
    std::string text;
    for (int i = 0; i < 8; ++i) {
        text += std::to_string(i & 1) + " " + std::to_string((i >> 1) & 1) + " " + std::to_string((i >> 2) & 1);
        text += separator;
    }
    return text;
}

std::vector<float> eightEntries() {
    std::vector<float> table;
    for (int i = 0; i < 8; ++i) {
        // The table holds four floats per entry; the fourth is 1 when the file gives three values.
        table.insert(table.end(), {float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1), 1.0f});
    }
    return table;
}

std::expected<CubeData, CubeParseError> parseText(const std::string& text, const std::string& fileName = "Look.cube") {
    TempFolder folder;
    const auto file = folder / fileName;
    writeText(file, text);
    return parseCube(file);
}

struct GoodCase {
    // The label becomes part of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* label;
    std::string text;
};

class GoodCubeFiles : public ::testing::TestWithParam<GoodCase> {};

// Every one of these files is the same size-2 table once the parser has absorbed
// what it is lenient about.
TEST_P(GoodCubeFiles, GiveTheSameTable) {
    const auto cube = parseText(GetParam().text);
    // The assertion has to come before the cube is read, because dereferencing an expected that
    // holds an error is undefined.
    ASSERT_TRUE(cube) << cube.error().message();
    EXPECT_EQ(cube->name, "Look");
    EXPECT_EQ(cube->dimension, 2);
    EXPECT_EQ(*cube->data, eightEntries());
}

const std::string kPlain = "LUT_3D_SIZE 2\n" + eightLines();

// In first_usable_size_line, "33.0" and the bare keyword are passed over, "2 2" sets the size to
// 2, and the later 17 is ignored. An entry ahead of the size line still counts. The literals in
// unicode_spaces are split because a hex escape would otherwise swallow the digit after it. The
// -0.0 in hex_exponent_signs matches the expected 0, as the two compare equal.
INSTANTIATE_TEST_SUITE_P(
    Parser, GoodCubeFiles,
    ::testing::Values(
        GoodCase{"plain", kPlain},
        GoodCase{"comments_titles_domain",
                 "# made by hand\nTITLE \"Look\"\nLUT_1D_SIZE 4\nDOMAIN_MIN 0 0 0\nDOMAIN_MAX 1 1 1\n"
                 "LUT_3D_INPUT_RANGE 0 1\n   # an indented comment gives no value\n\nLUT_3D_SIZE 2\n" +
                     eightLines()},
        GoodCase{"trailing_words", "LUT_3D_SIZE 2\n0 0 0 # black\n1 0 0 red\n" + eightLines().substr(12)},
        GoodCase{"crlf", "LUT_3D_SIZE 2\r\n" + eightLines("\r\n")},
        GoodCase{"cr_vt_ff", "LUT_3D_SIZE 2\r" + eightLines("\v").substr(0, 36) + eightLines("\f").substr(36)},
        GoodCase{"unicode_line_ends", "LUT_3D_SIZE 2\xC2\x85" + eightLines("\xE2\x80\xA8").substr(0, 32) +
                                          eightLines("\xE2\x80\xA9").substr(32)},
        GoodCase{"unicode_spaces", "LUT_3D_SIZE\xC2\xA0" "2\n0\t0\xE3\x80\x80" "0\n" + eightLines().substr(6)},
        GoodCase{"byte_order_mark", "\xEF\xBB\xBFLUT_3D_SIZE 2\n" + eightLines()},
        GoodCase{"four_values_kept", "LUT_3D_SIZE 2\n0 0 0 1\n" + eightLines().substr(6)},
        GoodCase{"hex_exponent_signs", "LUT_3D_SIZE 2\n0x0p+0 -0.0 +0e5\n0x1p0 0X0.0P0 0.0e-3\n" +
                                           eightLines().substr(12)},
        GoodCase{"first_usable_size_line", "LUT_3D_SIZE 33.0\nLUT_3D_SIZE\nLUT_3D_SIZE 2 2\nLUT_3D_SIZE 17\n" +
                                               eightLines()},
        GoodCase{"entry_before_size_line", eightLines().substr(0, 6) + "LUT_3D_SIZE 2\n" + eightLines().substr(6)}),
    [](const ::testing::TestParamInfo<GoodCase>& p) { return std::string(p.param.label); });

TEST(CubeParser, ConvertsNumbersLikeStrtofInTheCLocale) {
    EXPECT_EQ(parseCubeFloat("1e-3"), 1e-3f);
    EXPECT_EQ(parseCubeFloat("0x1p-1"), 0.5f);
    EXPECT_EQ(parseCubeFloat("0x.8p1"), 1.0f);
    EXPECT_EQ(parseCubeFloat("+.5"), 0.5f);
    EXPECT_EQ(parseCubeFloat("5."), 5.0f);
    // A plain comparison would not notice a lost sign, since -0.0 equals 0.0.
    EXPECT_TRUE(std::signbit(*parseCubeFloat("-0.0")));
    EXPECT_EQ(parseCubeFloat("-inf"), -INFINITY);
    EXPECT_EQ(parseCubeFloat("Infinity"), INFINITY);
    EXPECT_TRUE(std::isnan(*parseCubeFloat("nan")));
    EXPECT_EQ(parseCubeFloat("1e50"), INFINITY); // past float range rounds as strtof does
    EXPECT_EQ(parseCubeFloat("1e-60"), 0.0f);
    // The whole token has to convert. The C function would stop early and give 0.5 for "0.5f" or 1
    // for "1e", while here any leftover character drops the value.
    for (const char* dropped : {"0.5f", "1,5", "--1", "+-1", "0x", "0xinf", "1e", "", "abc", "1 "}) {
        EXPECT_FALSE(parseCubeFloat(dropped)) << dropped;
    }
}

TEST(CubeParser, KeepsValuesOutsideTheUnitRangeAndTheFileOrder) {
    // Values are neither clamped nor reordered, so 0x1p1 arrives as 2. The written entry replaces
    // the first of the eight, which keeps the count right: 8 entries of 4 floats of 4 bytes are
    // 128 bytes.
    const auto cube = parseText("LUT_3D_SIZE 2\n-0.25 1.5 0x1p1\n" + eightLines().substr(6));
    ASSERT_TRUE(cube) << cube.error().message();
    EXPECT_EQ((std::vector<float>(cube->data->begin(), cube->data->begin() + 4)),
              (std::vector<float>{-0.25f, 1.5f, 2.0f, 1.0f}));
    EXPECT_EQ(cube->byteCount(), 128u);
}

TEST(CubeParser, NamesTheLookAfterTheFileWithoutItsExtension) {
    const auto cube = parseText(kPlain, "Sony S-Log2 to Rec709.cube");
    ASSERT_TRUE(cube);
    EXPECT_EQ(cube->name, "Sony S-Log2 to Rec709");
}

TEST(CubeParser, RefusesAFileWhoseNameIsNotUtf8) {
    // The name is what the library cache and the projects store, as JSON text,
    // and what finds an imported file again to delete it.
    const auto latin1 = parseText(kPlain, "Caf\xE9.cube");
    ASSERT_FALSE(latin1);
    EXPECT_EQ(latin1.error().code, CubeParseErrorCode::invalidUtf8);
    EXPECT_EQ(latin1.error().line, 0u);
    const auto utf8 = parseText(kPlain, "Caf\xC3\xA9.cube");
    ASSERT_TRUE(utf8) << utf8.error().message();
    EXPECT_EQ(utf8->name, "Caf\xC3\xA9");
}

struct BadCase {
    const char* label;
    std::string text;
    CubeParseErrorCode code;
    // Lines count from 1, and 0 stands for an error without a line. The text is the line as
    // written, leading space included but without its line end, and it is empty for invalid UTF-8.
    std::size_t line;
    std::string lineText;
};

class BadCubeFiles : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCubeFiles, AreRefusedNamingFileAndLine) {
    const BadCase& c = GetParam();
    const auto cube = parseText(c.text, "Broken.cube");
    ASSERT_FALSE(cube);
    const CubeParseError& error = cube.error();
    EXPECT_EQ(error.code, c.code) << error.message();
    EXPECT_EQ(error.line, c.line) << error.message();
    EXPECT_EQ(error.lineText, c.lineText);
    const std::string message = error.message();
    EXPECT_NE(message.find("Broken.cube"), std::string::npos) << message;
    // For invalid UTF-8 this looks for an empty pair of quotes, so the message names the line
    // without repeating bytes that are not text.
    if (c.line > 0) {
        EXPECT_NE(message.find("line " + std::to_string(c.line) + " \"" + c.lineText + "\""), std::string::npos)
            << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Parser, BadCubeFiles,
    ::testing::Values(
        BadCase{"empty", "", CubeParseErrorCode::noSize, 0, ""},
        BadCase{"no_size_line", eightLines(), CubeParseErrorCode::noSize, 0, ""},
        BadCase{"indented_size_line_only", " LUT_3D_SIZE 2\n" + eightLines(), CubeParseErrorCode::noSize, 0, ""},
        BadCase{"size_of_one", "TITLE \"x\"\nLUT_3D_SIZE 1\n0 0 0\n", CubeParseErrorCode::sizeOutOfRange, 2,
                "LUT_3D_SIZE 1"},
        BadCase{"size_zero", "LUT_3D_SIZE 0\n", CubeParseErrorCode::sizeOutOfRange, 1, "LUT_3D_SIZE 0"},
        BadCase{"size_negative", "LUT_3D_SIZE -4\n", CubeParseErrorCode::sizeOutOfRange, 1, "LUT_3D_SIZE -4"},
        BadCase{"size_too_large", "LUT_3D_SIZE 130\n", CubeParseErrorCode::sizeOutOfRange, 1, "LUT_3D_SIZE 130"},
        BadCase{"too_few_entries", "LUT_3D_SIZE 2\n" + eightLines().substr(6), CubeParseErrorCode::countMismatch, 8,
                "1 1 1"},
        BadCase{"too_many_entries", "LUT_3D_SIZE 2\n" + eightLines() + "0.5 0.5 0.5\n",
                CubeParseErrorCode::countMismatch, 10, "0.5 0.5 0.5"},
        BadCase{"no_entries", "# nothing\nLUT_3D_SIZE 2\n", CubeParseErrorCode::countMismatch, 2, "LUT_3D_SIZE 2"},
        BadCase{"two_values", "LUT_3D_SIZE 2\n0 0 0\n1 0\n", CubeParseErrorCode::badDataLine, 3, "1 0"},
        BadCase{"five_values", "LUT_3D_SIZE 2\n0 0 0 1 1\n", CubeParseErrorCode::badDataLine, 2, "0 0 0 1 1"},
        BadCase{"float_suffix_drops_a_value", "LUT_3D_SIZE 2\n0.5f 0 0\n", CubeParseErrorCode::badDataLine, 2,
                "0.5f 0 0"},
        BadCase{"decimal_comma", "LUT_3D_SIZE 2\n0 0 0\n1,5 0 0\n", CubeParseErrorCode::badDataLine, 3, "1,5 0 0"},
        BadCase{"indented_size_line_is_data", "LUT_3D_SIZE 2\n LUT_3D_SIZE 2\n" + eightLines(),
                CubeParseErrorCode::badDataLine, 2, " LUT_3D_SIZE 2"},
        BadCase{"crlf_counts_editor_lines", "LUT_3D_SIZE 2\r\n0 0 0\r\n1 0 0\r\n0 1\r\n",
                CubeParseErrorCode::badDataLine, 4, "0 1"},
        // Values no colour can be made of: each would blacken the pixels that meet it.
        BadCase{"nan_value", "LUT_3D_SIZE 2\n0 0 0\n1 nan 0\n", CubeParseErrorCode::nonFinite, 3, "1 nan 0"},
        BadCase{"negative_nan_alpha", "LUT_3D_SIZE 2\n0 0 0 -NaN\n", CubeParseErrorCode::nonFinite, 2, "0 0 0 -NaN"},
        BadCase{"infinity", "LUT_3D_SIZE 2\n0 0 0\n1 0 0\n-Infinity 1 0\n", CubeParseErrorCode::nonFinite, 4,
                "-Infinity 1 0"},
        BadCase{"past_float_range", "LUT_3D_SIZE 2\n1e39 0 0\n", CubeParseErrorCode::nonFinite, 2, "1e39 0 0"},
        BadCase{"hex_past_float_range", "LUT_3D_SIZE 2\n0 0x1p200 0\n", CubeParseErrorCode::nonFinite, 2,
                "0 0x1p200 0"},
        BadCase{"latin1_text", "TITLE \"Caf\xE9\"\nLUT_3D_SIZE 2\n", CubeParseErrorCode::invalidUtf8, 1, ""},
        BadCase{"surrogate_in_utf8", "LUT_3D_SIZE 2\n\xED\xA0\x80\n", CubeParseErrorCode::invalidUtf8, 2, ""}),
    [](const ::testing::TestParamInfo<BadCase>& p) { return std::string(p.param.label); });

TEST(CubeParser, RefusesMissingAndOversizedFilesUnread) {
    TempFolder folder;
    const auto missing = parseCube(folder / "Missing.cube");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, CubeParseErrorCode::unreadable);

    // A sparse file: refused by its size, without reading 128 MiB.
    const auto huge = folder / "Huge.cube";
    // The text starts as a valid size line and the file is then grown to one byte past the limit,
    // so that the size check has to answer first.
    writeText(huge, "LUT_3D_SIZE 2\n");
    std::filesystem::resize_file(huge, kMaximumCubeFileBytes + 1);
    const auto refused = parseCube(huge);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, CubeParseErrorCode::tooLarge);
    EXPECT_NE(refused.error().message().find("Huge.cube"), std::string::npos);
}

TEST(CubeParser, LoadCubeDataGivesNoLookForARefusedFile) {
    TempFolder folder;
    writeText(folder / "Good.cube", kPlain);
    // One entry where a size-2 cube needs eight. The loader reports this as an empty result, so a
    // caller that needs the reason has to use parseCube.
    writeText(folder / "Bad.cube", "LUT_3D_SIZE 2\n0 0 0\n");
    EXPECT_TRUE(CubeLoader::loadCubeData(folder / "Good.cube"));
    EXPECT_FALSE(CubeLoader::loadCubeData(folder / "Bad.cube"));
}

} // namespace
} // namespace tw
