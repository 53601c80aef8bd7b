/*
 * Fixes the raw values and lookup rules for languages, font weights, font faces and point sizes.
 * These are plain mappings, so the tests go through them in both directions where a reverse exists
 * and probe near misses. Unknown input gives no value, except for language codes, which fall back
 * to English.
 */
#include "UI/Core/AppFont.h"
#include "UI/Core/FontWeight.h"
#include "UI/Core/Language.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

TEST(LanguageTest, RawValuesAreExactAndCodesDefaultToEnglish) {
    EXPECT_EQ(languageFromRawValue("en"), Language::en);
    EXPECT_EQ(languageFromRawValue("ch"), Language::ch);
    // Matching is by exact case, and "zh" is not accepted for ch.
    for (const char* raw : {"EN", "Ch", "zh", ""}) EXPECT_EQ(languageFromRawValue(raw), std::nullopt) << raw;
    EXPECT_EQ(rawValue(Language::ch), "ch");
    EXPECT_EQ(languageFromCode("ch"), Language::ch);
    // Unlike the raw value lookup, this one cannot fail: "CH" and "fr" both give English, as does
    // no code at all.
    for (const char* code : {"en", "CH", "fr", ""}) EXPECT_EQ(languageFromCode(code), Language::en) << code;
    EXPECT_EQ(languageFromCode(std::nullopt), Language::en);
}

TEST(FontWeightTest, OnlyTheNineHundreds) {
    // Going from number to weight and back catches two numbers mapped to the same weight.
    for (std::int64_t raw = 100; raw <= 900; raw += 100) {
        ASSERT_TRUE(fontWeightFromRawValue(raw)) << raw;
        EXPECT_EQ(rawValue(*fontWeightFromRawValue(raw)), raw);
    }
    // Values between the hundreds are rejected, not rounded: 450 becomes neither 400 nor 500.
    for (std::int64_t raw : {0, 50, 450, 1000, -100}) EXPECT_EQ(fontWeightFromRawValue(raw), std::nullopt) << raw;
    EXPECT_EQ(rawValue(FontWeight::semiBold), 600);
}

TEST(AppFontTest, FaceNamesAndTheirInterWeights) {
    struct Row {
        AppFontWeight weight;
        std::string face;
        int interWeight;
        std::string file;
    };
    const std::vector<Row> rows{
        {AppFontWeight::bold, "ClashDisplay-Bold", 700, "Inter-Bold.otf"},
        {AppFontWeight::extralight, "ClashDisplay-Extralight", 200, "Inter-ExtraLight.otf"},
        {AppFontWeight::light, "ClashDisplay-Light", 300, "Inter-Light.otf"},
        {AppFontWeight::medium, "ClashDisplay-Medium", 500, "Inter-Medium.otf"},
        {AppFontWeight::regular, "ClashDisplay-Regular", 400, "Inter-Regular.otf"},
        {AppFontWeight::semibold, "ClashDisplay-SemiBold", 600, "Inter-SemiBold.otf"},
    };
    // The weight gives a face name, and that name is the key to the substitute, so a name changed
    // on one side alone breaks the chain at the assertion.
    for (const auto& row : rows) {
        EXPECT_EQ(faceName(row.weight), row.face);
        const auto substitute = substituteForFace(row.face);
        ASSERT_TRUE(substitute) << row.face;
        EXPECT_EQ(substitute->family, "Inter");
        EXPECT_EQ(substitute->weight, row.interWeight) << row.face;
        EXPECT_EQ(substitute->fileName, row.file);
    }
    // Names are matched exactly: the light face is "Extralight", not "ExtraLight".
    for (const char* other : {"ClashDisplay-ExtraLight", "ClashDisplay", "clashdisplay-Bold", "Inter-Bold", "", "ClashDisplay-Black"})
        EXPECT_EQ(substituteForFace(other), std::nullopt) << other;
}

TEST(AppFontTest, SizeStepsKeepTheirUnsortedOrder) {
    // The position in this list is the numeric value of the enumerator: 4 gives 22 and 5 gives 25.
    // Sorting the sizes or inserting one in the middle would change the size behind the numbers
    // after it.
    const std::vector<double> expected{42, 40, 34, 32, 22, 25, 20, 17, 16, 14, 15, 18, 28, 12, 10, 9};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(pointSize(static_cast<AppFontSize>(i)), expected[i]) << i;
    // The loop uses numbers only; these two tie the first and last enumerator names to their
    // sizes.
    EXPECT_EQ(pointSize(AppFontSize::size42), 42);
    EXPECT_EQ(pointSize(AppFontSize::size9), 9);
}

} // namespace
} // namespace tw
