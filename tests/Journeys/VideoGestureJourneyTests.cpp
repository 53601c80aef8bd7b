// Mouse gestures on the video editor as the window delivers them: a trim
// handle grabbed in its slack beside the band, and the drag on a zoomed video
// that pans it or, from the zoomed content's top edge, takes the editor fullscreen.
#include "Journeys/JourneyDriver.h"

#include "Platform/Media/ClipFactory.h"
#include "Support/TestHome.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <filesystem>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

QRect inWindow(Driver& driver, QWidget* widget) {
    return QRect(widget->mapTo(&driver.window(), QPoint(0, 0)), widget->size());
}

QWidget* openClip(Driver& driver, const fs::path& clip) {
    driver.reachProjects();
    driver.importFiles({clip});
    QWidget* video = driver.find(QStringLiteral("Video"), 60s);
    if (!video) return nullptr;
    if (QWidget* pause = driver.find(QStringLiteral("Pause"), 20s)) driver.click(pause);
    driver.find(QStringLiteral("Play"), 10s);
    driver.settle(1s);
    return video;
}

QString playbackTimeShown(Driver& driver) { return static_cast<QLabel*>(driver.find(QStringLiteral("Playback time")))->text(); }

TEST(VideoGestureJourney, ATrimHandleIsGrabbedInItsSlackBesideTheBand) {
    test::TestHome home;
    const fs::path clip = writeClipInVideos(home, test::shakyClip(320, 180, 120), "Walk.mp4");
    launch([&](Driver& driver) {
        ASSERT_NE(openClip(driver, clip), nullptr) << driver.shownNames();
        QWidget* modes = driver.find(QStringLiteral("Editing mode"));
        driver.click(modes, QPoint(modes->width() / 2, modes->height() / 2));
        driver.click(driver.find(QStringLiteral("Trim")));
        QWidget* bar = driver.find(QStringLiteral("Trim bar"));
        ASSERT_NE(bar, nullptr) << driver.shownNames();
        driver.settle(600ms);
        const QString whole = playbackTimeShown(driver);
        const QRect band = inWindow(driver, bar->parentWidget());
        // Beside the band's left edge, outside it: only the start handle's slack is there.
        const QPoint slack(band.left() - 10, band.center().y());
        driver.dragThroughWindow(slack, QPoint(band.center().x(), band.center().y()), 12);
        ASSERT_TRUE(driver.waitUntil([&] { return playbackTimeShown(driver) != whole; }, 10s))
            << "the start handle did not move; the time still reads " << whole.toStdString();
        EXPECT_LT(playbackTimeShown(driver).section('/', 1), whole.section('/', 1)) << playbackTimeShown(driver).toStdString();
    });
}

TEST(VideoGestureJourney, OnAZoomedVideoADragPansUnlessItStartsFromTheTopEdgeGoingDown) {
    test::TestHome home;
    const fs::path clip = writeClipInVideos(home, test::shakyClip(320, 180, 60), "Walk.mp4");
    launch([&](Driver& driver) {
        QWidget* video = openClip(driver, clip);
        ASSERT_NE(video, nullptr) << driver.shownNames();
        // The picture grows as it zooms; the viewport it is seen through only with the layout.
        QWidget* viewport = video->parentWidget()->parentWidget();
        const QRect normal = inWindow(driver, viewport);
        const QPoint centre = normal.center();

        // Zoomed in about the middle, a downward drag moves the picture, not the layout.
        driver.doubleClickThroughWindow(centre);
        driver.settle(500ms);
        const QImage zoomed = driver.grab(viewport);
        driver.dragThroughWindow(centre, centre + QPoint(0, normal.height() / 4), 10);
        driver.settle(500ms);
        EXPECT_EQ(inWindow(driver, viewport), normal) << "the drag took the editor fullscreen";
        EXPECT_GT(difference(zoomed, driver.grab(viewport)), 2) << "the zoomed picture did not pan";

        // Back to the whole picture, then zoomed about its top: a drag down from there is the fullscreen drag.
        driver.doubleClickThroughWindow(centre);
        driver.settle(500ms);
        driver.doubleClickThroughWindow(QPoint(centre.x(), normal.top() + 10));
        driver.settle(500ms);
        driver.dragThroughWindow(centre, centre + QPoint(0, normal.height() / 2), 10);
        EXPECT_TRUE(driver.waitUntil([&] {
            const QRect now = inWindow(driver, viewport);
            return now.width() * now.height() > normal.width() * normal.height() * 11 / 10;
        }, 5s)) << "the editor did not go fullscreen";
    });
}

} // namespace
} // namespace tw::journey
