/*
 * Checks when SizeGuardedImageView shows a picture at once and when it holds it back. The tests
 * set bounds, apply a red image, and run the event loop when a layout should happen; pending
 * state, drawn pixels and completion counts show the result. A resize counts only after that
 * layout, so the order of setBounds, layout and applyImage decides each outcome.
 */
#include "KitApplication.h"

#include "UI/SizeGuardedImageView.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <optional>

namespace tw {
namespace {

Image redImage() {
    PixelBuffer pixels(8, 8);
    for (std::size_t i = 0; i < pixels.pixelCount(); ++i) {
        pixels.rgba[i * 4] = 1;
        pixels.rgba[i * 4 + 3] = 1;
    }
    return Image::fromPixels(std::move(pixels), true);
}

// Looks for a pixel with red above 200 and green below 50. A white or grey background fails the
// green test, so only the picture can match.
bool drawsAnything(QWidget& view) {
    const QImage shot = view.grab().toImage();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qRed(shot.pixel(x, y)) > 200 && qGreen(shot.pixel(x, y)) < 50) return true;
    return false;
}

class SizeGuardedImageViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::kitApplication(); }
    // Layout requests are posted as events, so processing events carries out those that wait.
    void layout() { QCoreApplication::processEvents(); }
};

TEST_F(SizeGuardedImageViewTest, BelowSixteenPointsNothingIsDrawnAndThePictureWaits) {
    SizeGuardedImageView view;
    // Only the width is under 16; one short side is enough to hold the picture back.
    view.setBounds(QSizeF(15.9, 100));
    view.show();
    layout();
    int completions = 0;
    view.applyImage(redImage(), [&](auto error) {
        EXPECT_FALSE(error);
        ++completions;
    });
    layout();
    EXPECT_TRUE(view.hasPendingImage());
    EXPECT_FALSE(view.imageView()->hasPicture());
    EXPECT_FALSE(drawsAnything(view));
    EXPECT_EQ(completions, 0);

    // The limit is inclusive: at 16 by 16 the waiting picture is drawn and its completion runs,
    // with no second applyImage.
    view.setBounds(QSizeF(16, 16)); // exactly at the threshold
    layout();
    EXPECT_FALSE(view.hasPendingImage());
    EXPECT_TRUE(view.imageView()->hasPicture());
    EXPECT_EQ(view.imageView()->boundsSize(), QSizeF(16, 16));
    EXPECT_TRUE(drawsAnything(view));
    EXPECT_EQ(completions, 1);
}

TEST_F(SizeGuardedImageViewTest, AResizeNotYetLaidOutDefersTheImageToThatLayout) {
    SizeGuardedImageView view;
    view.setBounds(QSizeF(40, 40));
    view.show();
    layout();
    // No layout follows, so the inner view is still 40 by 40 when the images arrive.
    view.setBounds(QSizeF(80, 60));
    int newest = 0, older = 0;
    view.applyImage(redImage(), [&](auto) { ++older; });
    // Only one picture can wait, so this one takes the place of the one before.
    view.applyImage(redImage(), [&](auto) { ++newest; });
    EXPECT_TRUE(view.hasPendingImage()) << "the inner view still has the old size";
    layout();
    EXPECT_EQ(view.imageView()->boundsSize(), QSizeF(80, 60));
    EXPECT_EQ(newest, 1);
    EXPECT_EQ(older, 0) << "a replaced picture's completion never runs";
}

TEST_F(SizeGuardedImageViewTest, NoImageClearsAtOnceWhateverTheSize) {
    SizeGuardedImageView view;
    view.setBounds(QSizeF(40, 40));
    view.show();
    layout();
    // The bounds are already laid out, so the picture goes in without another pass of the event
    // loop.
    view.applyImage(redImage());
    ASSERT_TRUE(view.imageView()->hasPicture());
    view.setBounds(QSizeF(10, 10));
    view.applyImage(redImage());
    EXPECT_TRUE(view.hasPendingImage());
    // At this point one picture is shown and another waits, and clearing has to drop both without
    // a layout.
    view.applyImage(std::nullopt);
    EXPECT_FALSE(view.hasPendingImage());
    EXPECT_FALSE(view.imageView()->hasPicture());
}

} // namespace
} // namespace tw
