/*
 * Checks the mapping from the app's font weights, face names and colour names to Qt fonts and
 * colours. The suite loads the typeface once and keeps the result, and the face test stops early
 * when that failed. Expected values come from the face table, from the system font or from
 * literals.
 */
#include "KitApplication.h"

#include "UI/KitColors.h"
#include "UI/Typeface.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>

namespace tw {
namespace {

class TypefaceTest : public ::testing::Test {
protected:
    // The application comes first because Qt's font database needs one before fonts can be added.
    static void SetUpTestSuite() {
        test::kitApplication();
        loaded = loadAppTypeface();
    }
    static inline bool loaded = false;
};

TEST_F(TypefaceTest, EveryFaceIsDrawnWithItsInterWeight) {
    ASSERT_TRUE(loaded) << "fonts-inter is not installed";
    for (const FaceRow& row : faceTable()) {
        const QFont font = appFont(row.weight, AppFontSize::size42);
        EXPECT_EQ(font.family(), "Inter");
        EXPECT_EQ(font.weight(), row.substitute.weight) << faceName(row.weight);
        EXPECT_EQ(font.pixelSize(), 42);
        // The font that is really used is Inter at that weight, not a near match.
        const QFontInfo used(font);
        EXPECT_EQ(used.family(), "Inter");
        EXPECT_EQ(used.weight(), row.substitute.weight) << faceName(row.weight);
    }
    // The loop takes its expected weights from the table; this pins one of them to a fixed value,
    // so a wrong table entry is noticed too.
    EXPECT_EQ(appFont(AppFontWeight::extralight, AppFontSize::size42).weight(), QFont::ExtraLight);
    EXPECT_EQ(fontNamed("ClashDisplay-Medium", 17).pixelSize(), 17);
}

TEST_F(TypefaceTest, OtherNamesFallBackToTheSystemFontAtTheSameSize) {
    const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Beginning like a known face is not enough: ClashDisplay-ExtraLight falls back just as
    // Helvetica-Bold does, and only the requested size is kept.
    for (const char* name : {"ClashDisplay-ExtraLight", "Helvetica-Bold", ""}) {
        const QFont font = fontNamed(name, 14);
        EXPECT_EQ(font.family(), system.family()) << name;
        EXPECT_EQ(font.weight(), system.weight()) << name;
        EXPECT_EQ(font.pixelSize(), 14) << name;
    }
}

TEST_F(TypefaceTest, ColoursAreSRGBFromHex) {
    EXPECT_EQ(colorFromHexText("#18BE55"), QColor(0x18, 0xBE, 0x55));
    // In the short form each digit is doubled, so F becomes FF, or 255, in each channel.
    EXPECT_EQ(colorFromHexText("#FFF"), QColor(Qt::white));
    EXPECT_EQ(assetColor(AssetColor::background), QColor(0x10, 0x10, 0x10));
    EXPECT_EQ(assetColor(AssetColor::main).alpha(), 255);
}

} // namespace
} // namespace tw
