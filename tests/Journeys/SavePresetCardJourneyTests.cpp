// The save-preset card in both editors: it takes the panel column's place, and
// when the window is resized it follows, so no part of the editor is left
// showing beside it or takes a click meant for the card's dim.
#include "Journeys/JourneyDriver.h"

#include "Platform/Media/ClipFactory.h"
#include "Support/TestHome.h"

#include <QAccessible>
#include <gtest/gtest.h>

#include <filesystem>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

QRect inWindow(Driver& driver, QWidget* widget) {
    return QRect(widget->mapTo(&driver.window(), QPoint(0, 0)), widget->size());
}

// Opens the card after a look has given the grade something to keep; the card.
QWidget* openSavePresetCard(Driver& driver) {
    QWidget* look = driver.find(QStringLiteral("Mirage"), 60s);
    if (!look) return nullptr;
    driver.click(look);
    driver.settle(800ms);
    driver.click(driver.findControl(QStringLiteral("Save Preset"), QAccessible::Button));
    QWidget* field = driver.find(QStringLiteral("Preset name"), 10s);
    if (!field) return nullptr;
    driver.settle(600ms); // the card's slide up
    // The card is named as its title, as the editor's button is: the one holding the name field.
    for (QWidget* w = field; w; w = w->parentWidget())
        if (w->accessibleName() == QStringLiteral("Save Preset")) return w;
    return nullptr;
}

// The card lies over the panel column, where the editing mode control is, and inside the window.
::testing::AssertionResult coversThePanel(Driver& driver, QWidget* card) {
    QWidget* modes = driver.find(QStringLiteral("Editing mode"), 1s);
    const QRect window = driver.window().rect();
    const QRect frame = inWindow(driver, card);
    if (!window.contains(frame)) return ::testing::AssertionFailure() << "the card leaves the window";
    if (frame.left() < window.width() / 3) return ::testing::AssertionFailure() << "the card is not a side column";
    if (frame.height() < window.height() / 2) return ::testing::AssertionFailure() << "the card is short";
    if (modes && !frame.contains(inWindow(driver, modes).center()))
        return ::testing::AssertionFailure() << "the panel shows beside the card";
    return ::testing::AssertionSuccess();
}

void resizeThenCheckTheCard(Driver& driver) {
    QWidget* card = openSavePresetCard(driver);
    ASSERT_NE(card, nullptr) << driver.shownNames();
    EXPECT_TRUE(coversThePanel(driver, card));
    const QRect before = inWindow(driver, card);

    driver.window().resize(1180, 760);
    driver.settle(800ms);
    ASSERT_TRUE(driver.isShown(QStringLiteral("Preset name"))) << "the resize closed the card";
    EXPECT_NE(inWindow(driver, card), before) << "the card kept its old frame";
    EXPECT_TRUE(coversThePanel(driver, card));
    driver.window().resize(1600, 1000);
    driver.settle(800ms);
    EXPECT_TRUE(coversThePanel(driver, card));
    EXPECT_GT(inWindow(driver, card).height(), before.height()) << "the card did not grow with the window";

    // The dim still covers the whole window: a click on the picture's side goes to it and closes the card.
    driver.clickThroughWindow(QPoint(40, driver.window().height() / 2));
    ASSERT_TRUE(driver.waitUntil([&] { return !driver.isShown(QStringLiteral("Preset name")); }, 5s))
        << "the click went past the card's dim";
    // And the editor can show it again.
    driver.click(driver.findControl(QStringLiteral("Save Preset"), QAccessible::Button));
    EXPECT_NE(driver.find(QStringLiteral("Preset name"), 10s), nullptr);
}

TEST(SavePresetCardJourney, InThePhotoEditorTheCardFollowsTheResizedWindow) {
    test::TestHome home;
    writePhoto(home.paths().pictures() / "Harbour.jpg");
    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.importFiles({home.paths().pictures() / "Harbour.jpg"});
        ASSERT_NE(driver.find(QStringLiteral("Export"), 30s), nullptr);
        resizeThenCheckTheCard(driver);
    });
}

TEST(SavePresetCardJourney, InTheVideoEditorTheCardFollowsTheResizedWindow) {
    test::TestHome home;
    const fs::path clip = writeClipInVideos(home, test::shakyClip(320, 180, 45), "Walk.mp4");
    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.importFiles({clip});
        ASSERT_NE(driver.find(QStringLiteral("Video"), 60s), nullptr);
        resizeThenCheckTheCard(driver);
    });
}

} // namespace
} // namespace tw::journey
