// A brush mask painted on a photo with its own exposure: the exported photo is
// brighter where the brush went and unchanged elsewhere.
#include "Journeys/JourneyDriver.h"

#include "Support/TestHome.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

// The role is part of the search because one name can belong to two controls: in the test below
// "Exposure" is first a button, then a slider.
void press(Driver& driver, const char* name) {
    driver.click(driver.findControl(QString::fromLatin1(name), QAccessible::Button));
}

// The part of a preview's grab that is the photo, not the dark around it.
QRect pictureBox(const QImage& image) {
    QRect box;
    // Every second pixel stands for its 2 by 2 block. Uniting the null box with the first bright
    // block gives that block alone, and a grab with nothing above grey 24 leaves the box null,
    // which the test's width check catches.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (qGray(image.pixel(x, y)) > 24) box |= QRect(x, y, 2, 2);
    return box;
}

int brightness(const QImage& image, QRectF box) {
    // The box is in fractions of the image's sides, so one box names the same part of the photo
    // and of its export.
    const QColor c = meanColor(image, box);
    return (c.red() + c.green() + c.blue()) / 3;
}

TEST(BrushMaskJourney, TheExportIsBrighterWhereTheBrushWentAndUnchangedElsewhere) {
    test::TestHome home;
    const fs::path pictures = home.paths().pictures();
    const fs::path photo = pictures / "Harbour.jpg";
    writePhoto(photo, 1200, 800);
    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.importFiles({photo});
        QWidget* preview = driver.find(QStringLiteral("Preview"), 30s);
        ASSERT_NE(preview, nullptr);
        driver.settle(1s);
        driver.clickPart(driver.find(QStringLiteral("Editing mode")), QStringLiteral("Adjust"));
        press(driver, "Mask");
        driver.click(QStringLiteral("Draw"));
        driver.settle(500ms);

        // Strokes across the photo's left third, at its middle height.
        const QRect box = pictureBox(driver.grab(preview));
        ASSERT_GT(box.width(), 100) << "no photo in the preview";
        // The strokes are sent through the window, so the photo's corner is mapped from the
        // preview to window coordinates.
        const QPoint origin = preview->mapTo(&driver.window(), box.topLeft());
        const auto at = [&](double fx, double fy) {
            return origin + QPoint(int(fx * box.width()), int(fy * box.height()));
        };
        // Four strokes close together make a band: with a photo 600 pixels wide on screen, each
        // runs from x 36 to x 204.
        for (double fy : {0.44, 0.48, 0.52, 0.56})
            driver.dragThroughWindow(at(0.06, fy), at(0.34, fy), 14);
        driver.settle(500ms);

        press(driver, "Exposure");
        QWidget* exposure = driver.findControl(QStringLiteral("Exposure"), QAccessible::Slider);
        ASSERT_NE(exposure, nullptr) << driver.shownNames();
        const QPoint from = exposure->rect().center();
        driver.drag(exposure, from, from + QPoint(exposure->width() / 3, 0));
        driver.settle(1500ms);

        driver.click(driver.find(QStringLiteral("Export")));
        ASSERT_TRUE(driver.waitUntil([] { return showsText(QStringLiteral("Saved to your library")); }, 60s))
            << driver.shownNames();
        driver.settle(1s);
    });
    const auto files = filesIn(pictures);
    ASSERT_EQ(files.size(), 2u) << "the photo and its export";
    // The folder's listing may give the two files in either order.
    const fs::path exported = files[0] == photo ? files[1] : files[0];
    const QImage original(QString::fromStdString(photo.string()));
    QImage result(QString::fromStdString(exported.string()));
    ASSERT_FALSE(result.isNull()) << exported;
    result = result.scaled(original.size());
    // The painted box lies inside the strokes, x 0.12 to 0.28 within 0.06 to 0.34 and y 0.46 to
    // 0.54 within 0.44 to 0.56, so soft edges count little. The other two start well to the right
    // of the strokes or end well above them.
    const QRectF painted(0.12, 0.46, 0.16, 0.08), right(0.7, 0.4, 0.2, 0.2), top(0.1, 0.05, 0.2, 0.15);
    EXPECT_GT(brightness(result, painted), brightness(original, painted) + 12) << "not brighter where the brush went";
    EXPECT_NEAR(brightness(result, right), brightness(original, right), 4) << "changed far from the strokes";
    EXPECT_NEAR(brightness(result, top), brightness(original, top), 4) << "changed above the strokes";
}

} // namespace
} // namespace tw::journey
