/*
 * Checks that the app's named images and system symbols really draw, and that pictures survive
 * conversion between QImage and BitmapImage. The first tests walk the name tables and use hasInk
 * to catch pictures that exist but are blank. The later ones sample single pixels to check colour,
 * tint, scale and orientation.
 */
#include "KitApplication.h"

#include "UI/AssetImages.h"
#include "UI/BitmapImageConversion.h"
#include "UI/Core/AssetImage.h"
#include "UI/SystemSymbols.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// Looks at coverage alone, so a black picture counts as ink. A null image has no pixels and gives
// false.
bool hasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) return true;
    return false;
}

class AssetImagesTest : public ::testing::Test {
protected:
    // QPixmap needs a running QGuiApplication, so the application is set up before the first test.
    static void SetUpTestSuite() { test::kitApplication(); }
};

TEST_F(AssetImagesTest, EveryNamedImageDraws) {
    for (std::string_view name : assetImageNames()) {
        const QImage image = assetImage(name, QSize(48, 48));
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_TRUE(hasInk(image)) << name;
    }
    // An unknown name must give a null pixmap, not a blank one of the requested size.
    EXPECT_TRUE(assetPixmap("No such image", QSize(24, 24)).isNull());
}

// A symbol without its image left the trim's Done button and the sort menu's
// checkmark blank.
TEST_F(AssetImagesTest, EverySystemSymbolDraws) {
    for (const SystemSymbolRow& row : systemSymbolTable()) {
        const QPixmap symbol = systemSymbolPixmap(row.symbol, QSize(24, 24), Qt::white);
        ASSERT_FALSE(symbol.isNull()) << row.symbol;
        EXPECT_TRUE(hasInk(symbol.toImage())) << row.symbol;
    }
    // The loop covers just what the table lists; naming these here makes a removed row fail.
    for (std::string_view used : {"checkmark", "checkmark.circle", "square.and.arrow.down.fill"})
        EXPECT_FALSE(systemSymbolPixmap(used, QSize(24, 24), Qt::white).isNull()) << used;
}

// The screens draw these untinted over their dark backgrounds: their ink must be light.
TEST_F(AssetImagesTest, PicturesDrawnInTheirOwnColoursAreLight) {
    for (std::string_view name : {"Project", "GalleryButton", "FilmStrip", "check_on", "check_off"}) {
        const QImage image = assetImage(name, QSize(48, 48));
        // Pixels at half coverage or less are skipped as soft edges. An opaque pixel is dark below
        // grey 200; at alpha 200 the limit falls to about 157.
        int ink = 0, dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QRgb p = image.pixel(x, y); qAlpha(p) > 128) {
                    ++ink;
                    // Premultiplied: compare the colour with its own coverage.
                    dark += qGray(p) * 255 < 200 * qAlpha(p);
                }
        // Without this an empty picture would pass the dark check.
        EXPECT_GT(ink, 0) << name;
        EXPECT_EQ(dark, 0) << name;
    }
}

TEST_F(AssetImagesTest, TintFillsTheShapeAndScaleSetsThePixels) {
    const QImage tinted = assetImage("ic_rect", QSize(24, 24), QColor(255, 0, 0));
    EXPECT_EQ(tinted.pixelColor(12, 12), QColor(255, 0, 0));
    // The corner lies outside the shape and must stay clear, so the tint may not fill the whole
    // canvas.
    EXPECT_EQ(qAlpha(tinted.pixel(0, 0)), 0);

    const QPixmap sharp = assetPixmap("Play", QSize(24, 24), std::nullopt, 2.0);
    EXPECT_EQ(sharp.size(), QSize(48, 48));
    EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(24, 24));
}

TEST_F(AssetImagesTest, PicturesConvertBothWaysUpright) {
    // One marked corner in a non-square picture exposes a flip, a wrong turn or swapped sides.
    QImage source(3, 2, QImage::Format_RGBA8888);
    source.fill(QColor(0, 0, 0));
    source.setPixelColor(0, 0, QColor(255, 128, 0));
    source.setDevicePixelRatio(2.0);
    BitmapImage picture = bitmapImage(source);
    EXPECT_EQ(picture.pixelWidth(), 3);
    EXPECT_EQ(picture.scale, 2.0);
    EXPECT_EQ(qImage(picture).pixelColor(0, 0), QColor(255, 128, 0));

    picture.orientation = ImageOrientation::right; // turned a quarter clockwise
    const QImage shown = qImage(picture);
    EXPECT_EQ(shown.size(), QSize(2, 3));
    // A clockwise quarter turn moves the top left corner to the top right: x = 0 in a 3 by 2
    // picture becomes x = 1 in a 2 by 3 one.
    EXPECT_EQ(shown.pixelColor(1, 0), QColor(255, 128, 0));
}

} // namespace
} // namespace tw
