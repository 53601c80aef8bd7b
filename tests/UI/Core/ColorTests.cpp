/*
 * Pins down which hex strings give a colour and which fall back to white, then checks the named
 * colour table against lookups in both directions. The two meet in the last check, where a named
 * colour must equal its parsed hex text.
 */
#include "UI/Core/AssetColor.h"
#include "UI/Core/HexColor.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tw {
namespace {

constexpr RGBColor kWhite{1, 1, 1, 1};

RGBColor bytes(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0, 1}; }

TEST(HexColorTest, Cases) {
    // Six characters must remain after trimming, otherwise the result is white. The scan then
    // reads digits until the first bad one and uses the number so far: "12 456" yields 0x12, which
    // lands in blue, and "GGGGGG" yields 0, which is black and not white.
    const std::vector<std::pair<std::string, RGBColor>> cases{
        {"#18BE55", bytes(0x18, 0xBE, 0x55)},
        {"18BE55", bytes(0x18, 0xBE, 0x55)},
        {" #18BE55 ", bytes(0x18, 0xBE, 0x55)},
        {"#18be55", bytes(0x18, 0xBE, 0x55)},
        {"##18BE55;", bytes(0x18, 0xBE, 0x55)},
        {"#FFF", kWhite},
        {"#80FF0000", kWhite},
        {"0x0B5527", kWhite}, // eight characters after trimming
        {"", kWhite},
        {"#", kWhite},
        {"GGGGGG", bytes(0, 0, 0)},
        {"12345G", bytes(0x01, 0x23, 0x45)},
        {"12 456", bytes(0, 0, 0x12)}, // inner characters stay and stop the scan
        {"#262626", bytes(0x26, 0x26, 0x26)},
        {"#0B5527", bytes(0x0B, 0x55, 0x27)},
        {"#1234é", kWhite}, // five characters, one of them two bytes
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(colorFromHex(text), expected) << '"' << text << '"';
}

TEST(AssetColorTest, EveryNamedColourIsDistinctAndWellFormed) {
    std::set<std::string_view> names;
    for (const auto& row : assetColorTable()) {
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        // Name to colour and back must agree, so a row cannot be reachable one way only.
        EXPECT_EQ(assetColorNamed(row.name), row.color);
        EXPECT_EQ(assetName(row.color), row.name);
        // Seven characters are the sign and six digits; the digits must be upper case.
        ASSERT_EQ(row.hex.size(), 7u) << row.name;
        EXPECT_EQ(row.hex.find_first_not_of("#0123456789ABCDEF"), std::string_view::npos) << row.name;
    }
    EXPECT_EQ(names.size(), 13u);
    EXPECT_EQ(assetColorNamed("background"), std::nullopt);
    EXPECT_EQ(rgbColor(AssetColor::background), colorFromHex("#101010"));
}

} // namespace
} // namespace tw
