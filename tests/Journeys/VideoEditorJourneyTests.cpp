// The video editor through the whole program as main() makes it: a phone's
// portrait clip shown upright, and the paused player following the playhead.
#include "Journeys/JourneyDriver.h"

#include "Platform/Media/ClipFactory.h"
#include "Support/TestHome.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QRect>

#include <filesystem>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

constexpr int kStoredWidth = 320;
constexpr int kStoredHeight = 180;

// A hand-held clip filmed with the phone upright: stored landscape, shown
// portrait by a quarter turn clockwise. The stored picture's left 40 % is red,
// which the turn brings to the top of the shown picture.
fs::path writePortraitShakyClip(const fs::path& videos, int frameCount = 60) {
    fs::create_directories(videos);
    const fs::path clip = videos / "Portrait.mp4";
    test::ClipSpec recipe = test::shakyClip(kStoredWidth, kStoredHeight, frameCount);
    recipe.transform = AffineTransform{0, 1, -1, 0, kStoredHeight, 0};
    recipe.frames = [](int index) {
        MediaPixelBuffer frame = test::shakyFrame(kStoredWidth, kStoredHeight, index);
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width * 2 / 5; ++x) {
                std::uint8_t* pixel = frame.row(0, y) + x * 4;
                pixel[0] = pixel[1] = 20;
                pixel[2] = 230;
            }
        return frame;
    };
    EXPECT_TRUE(test::writeClip(clip, recipe).has_value());
    return clip;
}

// Starts a project with the clip picked from Photos; the editor's picture, once it is up.
QWidget* openInEditor(Driver& driver, const fs::path& clip) {
    driver.reachProjects();
    driver.click(QStringLiteral("New Project"));
    driver.chooseMenuEntry(QStringLiteral("Photos"));
    driver.chooseFiles({clip});
    return driver.find(QStringLiteral("Video"), 60s);
}

bool isRed(const QColor& c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; }

// The part of a player's grab that is not the black around the fitted picture.
QRect pictureIn(const QImage& grab) {
    QRect box;
    for (int y = 0; y < grab.height(); y += 2)
        for (int x = 0; x < grab.width(); x += 2)
            if (qGray(grab.pixel(x, y)) > 24 || qRed(grab.pixel(x, y)) > 60) box |= QRect(x, y, 1, 1);
    return box;
}

// A picture stands upright when it is portrait, red across its top and not at its bottom.
::testing::AssertionResult standsUpright(const QImage& picture) {
    if (picture.isNull()) return ::testing::AssertionFailure() << "no picture";
    const QColor topLeft = meanColor(picture, QRectF(0.05, 0.05, 0.4, 0.15));
    const QColor topRight = meanColor(picture, QRectF(0.55, 0.05, 0.4, 0.15));
    const QColor bottom = meanColor(picture, QRectF(0.1, 0.8, 0.8, 0.15));
    if (isRed(topLeft) && isRed(topRight) && !isRed(bottom)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "top left " << topLeft.name().toStdString() << ", top right "
                                         << topRight.name().toStdString() << ", bottom "
                                         << bottom.name().toStdString();
}

TEST(VideoEditorJourney, APortraitClipStandsUprightAndThePausedPlayerFollowsTheScrub) {
    test::TestHome home;
    const fs::path clip = writePortraitShakyClip(home.paths().videos());

    launch([&](Driver& driver) {
        QWidget* video = openInEditor(driver, clip);
        ASSERT_NE(video, nullptr) << driver.shownNames();

        // The player's picture: portrait, its red band on top.
        QRect box;
        ASSERT_TRUE(driver.waitUntil([&] {
            box = pictureIn(driver.grab(video));
            return box.height() > box.width() * 3 / 2 && standsUpright(driver.grab(video).copy(box));
        }, 30s)) << "picture " << box.width() << " x " << box.height() << ": "
                 << standsUpright(driver.grab(video).copy(box)).message();

        // Paused, the picture is the frame under the playhead wherever the slider goes.
        // The clip starts playing once its first grade is applied.
        if (QWidget* pause = driver.find(QStringLiteral("Pause"), 20s)) driver.click(pause);
        ASSERT_NE(driver.find(QStringLiteral("Play"), 10s), nullptr);
        QWidget* slider = driver.find(QStringLiteral("Playback position"));
        const int y = slider->height() / 2;
        driver.drag(slider, QPoint(slider->width() / 2, y), QPoint(2, y));
        driver.settle(500ms);
        const QImage start = driver.grab(video);
        driver.drag(slider, QPoint(2, y), QPoint(slider->width() * 9 / 10, y));
        ASSERT_TRUE(driver.waitUntil([&] { return difference(start, driver.grab(video)) > 8; }, 15s))
            << "the picture stayed at the start";
        driver.settle(500ms);
        const QImage late = driver.grab(video);
        driver.drag(slider, QPoint(slider->width() * 9 / 10, y), QPoint(slider->width() / 3, y));
        EXPECT_TRUE(driver.waitUntil([&] { return difference(late, driver.grab(video)) > 8; }, 15s))
            << "the picture stayed near the end";
        EXPECT_NE(driver.visible(QStringLiteral("Play")), nullptr) << "scrubbing keeps the player paused";
    });
}

// The stabilise panel's progress, as its label reads it out: "Analysing motion, 40 %".
bool showsAnalysisProgress() {
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->isVisible() && widget->accessibleName().startsWith(QStringLiteral("Analysing motion, ")))
            return true;
    return false;
}

QString timeShown(Driver& driver) { return static_cast<QLabel*>(driver.find(QStringLiteral("Playback time")))->text(); }

// Opens a tool of the Adjust tab by its row's title.
void openAdjustTool(Driver& driver, const QString& tool) {
    QWidget* modes = driver.find(QStringLiteral("Editing mode"));
    driver.click(modes, QPoint(modes->width() / 2, modes->height() / 2));
    driver.click(driver.find(tool));
}

TEST(VideoEditorJourney, TrimmingMovesTheRangeAndStabilisingAnalysesTheClip) {
    test::TestHome home;
    // Four seconds: the time reads in whole seconds, rounded up, so half of it
    // trimmed away reads differently.
    const fs::path clip = writePortraitShakyClip(home.paths().videos(), 120);

    launch([&](Driver& driver) {
        QWidget* video = openInEditor(driver, clip);
        ASSERT_NE(video, nullptr) << driver.shownNames();
        if (QWidget* pause = driver.find(QStringLiteral("Pause"), 20s)) driver.click(pause);
        ASSERT_NE(driver.find(QStringLiteral("Play"), 10s), nullptr);

        // The trim band comes up from the Adjust tab; its start handle dragged in
        // shortens the range the clip plays and exports.
        openAdjustTool(driver, QStringLiteral("Trim"));
        QWidget* bar = driver.find(QStringLiteral("Trim bar"));
        ASSERT_NE(bar, nullptr) << driver.shownNames();
        driver.settle(500ms);
        const QString whole = timeShown(driver);
        const int slack = (bar->width() - bar->parentWidget()->width()) / 2;
        const int y = bar->height() / 2;
        driver.drag(bar, QPoint(slack + 6, y), QPoint(bar->width() / 2, y), 12);
        ASSERT_TRUE(driver.waitUntil([&] { return timeShown(driver) != whole; }, 10s))
            << "still " << whole.toStdString();
        const QString trimmed = timeShown(driver);
        EXPECT_LT(trimmed.section('/', 1), whole.section('/', 1)) << trimmed.toStdString();
        driver.click(driver.find(QStringLiteral("Done")));
        ASSERT_TRUE(driver.waitUntil([&] { return !driver.isShown(QStringLiteral("Trim bar")); }, 10s));

        // The stabilise panel analyses the clip with its progress shown and the
        // scan over the picture, which goes when the analysis ends.
        openAdjustTool(driver, QStringLiteral("Stabilize"));
        driver.click(driver.find(QStringLiteral("Analyse")));
        EXPECT_TRUE(driver.waitUntil([] { return showsAnalysisProgress(); }, 20s)) << driver.shownNames();
        EXPECT_TRUE(driver.waitUntil([&] { return driver.isShown(QStringLiteral("Motion scan")); }, 20s));
        ASSERT_TRUE(driver.waitUntil([&] { return driver.isShown(QStringLiteral("Recommended")); }, 60s))
            << driver.shownNames();
        EXPECT_TRUE(driver.waitUntil([&] { return !driver.isShown(QStringLiteral("Motion scan")); }, 10s));
    });
}

} // namespace
} // namespace tw::journey
