// The video editor through the whole program as main() makes it: a phone's
// portrait clip shown upright in the player and the looks, the paused player
// following the playhead and a new grade, and the hold that compares.
#include "Journeys/JourneyDriver.h"

#include "Platform/Media/ClipFactory.h"
#include "Support/TestHome.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QRect>

#include <algorithm>
#include <filesystem>
#include <functional>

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

// Tabs through the window's controls until `target` has the keyboard.
bool focusByTab(Driver& driver, QWidget* target) {
    for (int press = 0; press < 300 && QApplication::focusWidget() != target; ++press) driver.key(Qt::Key_Tab);
    return QApplication::focusWidget() == target;
}

// Tabs on from `from` to the next button whose Space leaves the editor where
// it is (not a way out of it); the button, or null.
QWidget* focusNextButton(Driver& driver, QWidget* from) {
    const QStringList waysOut{QStringLiteral("Back"), QStringLiteral("Export"), QStringLiteral("Play"),
                              QStringLiteral("Pause")};
    for (int press = 0; press < 300; ++press) {
        driver.key(Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        if (!focused || focused == from) continue;
        if (qobject_cast<QAbstractButton*>(focused) && !waysOut.contains(focused->accessibleName()) &&
            !focused->accessibleName().isEmpty())
            return focused;
    }
    return nullptr;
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

        // The looks panel's thumbnails show the clip's first still upright too:
        // the red band across the top of each picture, from side to side.
        ASSERT_NE(driver.find(QStringLiteral("Mirage")), nullptr) << driver.shownNames();
        const auto redness = [](const QColor& c) { return c.red() - std::max(c.green(), c.blue()); };
        QImage thumbnail;
        EXPECT_TRUE(driver.waitUntil([&] {
            // The tiles are made anew as their stills arrive: the one shown now.
            QWidget* look = driver.visible(QStringLiteral("Mirage"));
            if (!look) return false;
            thumbnail = driver.grab(look);
            if (thumbnail.isNull()) return false;
            return redness(meanColor(thumbnail, QRectF(0.1, 0.03, 0.3, 0.12))) > 50 &&
                   redness(meanColor(thumbnail, QRectF(0.6, 0.03, 0.3, 0.12))) > 50 &&
                   redness(meanColor(thumbnail, QRectF(0.1, 0.6, 0.8, 0.15))) < 20;
        }, 30s)) << "thumbnail top left " << meanColor(thumbnail, QRectF(0.1, 0.03, 0.3, 0.12)).name().toStdString()
                 << ", top right " << meanColor(thumbnail, QRectF(0.6, 0.03, 0.3, 0.12)).name().toStdString()
                 << ", bottom " << meanColor(thumbnail, QRectF(0.1, 0.6, 0.8, 0.15)).name().toStdString();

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

        // The keyboard reaches the play button as any button, by Tab; focused,
        // it takes Space, and Space plays and pauses.
        QWidget* play = driver.find(QStringLiteral("Play"));
        ASSERT_NE(play, nullptr);
        ASSERT_TRUE(focusByTab(driver, play)) << "Tab never reached the play button";
        driver.key(Qt::Key_Space);
        EXPECT_NE(driver.find(QStringLiteral("Pause"), 10s), nullptr) << "Space did not start the player";
        driver.key(Qt::Key_Space);
        EXPECT_NE(driver.find(QStringLiteral("Play"), 10s), nullptr) << "Space did not pause the player";
        // Another focused control keeps Space for itself: the player stays paused.
        QWidget* other = focusNextButton(driver, play);
        ASSERT_NE(other, nullptr) << "no other button to focus";
        driver.key(Qt::Key_Space);
        driver.settle(500ms);
        EXPECT_NE(driver.visible(QStringLiteral("Play")), nullptr)
            << "Space on \"" << other->accessibleName().toStdString() << "\" started the player";
    });
}

// The keyboard's home in the editor is the picture: it has the keyboard when
// the editor opens and again once clicked, and Space there plays and pauses;
// a focused button still takes Space for itself, and a card over the editor
// keeps it from the player.
TEST(VideoEditorJourney, SpaceOnThePicturePlaysAndPausesAndAFocusedButtonKeepsIt) {
    test::TestHome home;
    const fs::path clip = writePortraitShakyClip(home.paths().videos(), 240);

    launch([&](Driver& driver) {
        ASSERT_NE(openInEditor(driver, clip), nullptr) << driver.shownNames();
        QWidget* picture = driver.find(QStringLiteral("Picture"));
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(driver.find(QStringLiteral("Pause"), 20s), nullptr) << "the clip does not start playing";
        // The window's keyboard goes to the picture (the window itself may not be
        // active yet, the file dialog having just gone).
        EXPECT_EQ(driver.window().focusWidget(), picture) << "the editor opened without the picture taking the keyboard";
        driver.key(Qt::Key_Shift);
        ASSERT_TRUE(driver.waitUntil([&] { return QApplication::focusWidget() == picture; }, 5s))
            << "the active window's keyboard is not on the picture";
        // The clip starts playing once its first grade is applied: that is let happen first.
        driver.settle(2s);
        const auto spaceShows = [&](const QString& button) {
            driver.key(Qt::Key_Space);
            return driver.find(button, 10s) != nullptr;
        };
        EXPECT_TRUE(spaceShows(QStringLiteral("Play"))) << "Space on the picture did not pause";
        EXPECT_TRUE(spaceShows(QStringLiteral("Pause"))) << "Space on the picture did not play";
        EXPECT_TRUE(spaceShows(QStringLiteral("Play")));

        // Space on a focused button presses that button, and the player stays as it was.
        QWidget* fullscreen = driver.find(QStringLiteral("Full Screen"));
        ASSERT_TRUE(focusByTab(driver, fullscreen)) << "Tab never reached the fullscreen button";
        driver.key(Qt::Key_Space);
        EXPECT_NE(driver.find(QStringLiteral("Exit Full Screen"), 10s), nullptr) << "Space did not press the button";
        driver.settle(500ms);
        EXPECT_NE(driver.visible(QStringLiteral("Play")), nullptr) << "Space on the button also played";
        driver.key(Qt::Key_Escape);
        ASSERT_NE(driver.find(QStringLiteral("Full Screen"), 10s), nullptr);

        // A click on the picture brings the keyboard back to it.
        driver.settle(500ms);
        driver.click(picture, QPoint(picture->width() / 2, picture->height() / 3));
        EXPECT_TRUE(driver.waitUntil([&] { return QApplication::focusWidget() == picture; }, 5s));
        EXPECT_TRUE(spaceShows(QStringLiteral("Pause"))) << "Space after a click on the picture did not play";
        EXPECT_TRUE(spaceShows(QStringLiteral("Play")));

        // With the export card up, Space does not reach the player behind it.
        driver.click(driver.find(QStringLiteral("Export")));
        ASSERT_NE(driver.findPanel(QStringLiteral("Export options"), 10s), nullptr) << driver.shownNames();
        driver.settle(500ms);
        driver.key(Qt::Key_Space);
        driver.settle(1s);
        EXPECT_NE(driver.visible(QStringLiteral("Play")), nullptr) << "Space played the clip behind the export card";

        // Opened again from its card, which had the keyboard, the editor gives it to the picture.
        driver.key(Qt::Key_Escape);
        driver.settle(500ms);
        driver.click(QStringLiteral("Back"));
        QWidget* card = nullptr;
        ASSERT_TRUE(driver.waitUntil([&] {
            const auto cards = driver.projectCards();
            return !cards.empty() && (card = driver.findPanel(cards.front(), 0ms)) != nullptr;
        })) << driver.shownNames();
        driver.click(card);
        ASSERT_NE(driver.find(QStringLiteral("Pause"), 30s), nullptr) << driver.shownNames();
        driver.settle(500ms);
        EXPECT_TRUE(spaceShows(QStringLiteral("Play"))) << "Space did not pause in the editor opened from its card";
    });
}

// The export card's size estimate once it is known ("Up to 3 MB"), or null.
QLabel* estimateIn(QWidget* card) {
    for (QLabel* label : card->findChildren<QLabel*>())
        if (label->isVisible() && label->text().startsWith(QStringLiteral("Up to "))) return label;
    return nullptr;
}

// While the export card is up the keyboard is the card's. The editor's Export
// keeps the keyboard after its click; Space there, or another click on it,
// opened the card again with options whose estimate never came.
TEST(VideoEditorJourney, WithTheExportCardUpOnlyTheCardsOwnControlsTakeTheKeys) {
    test::TestHome home;
    const fs::path clip = writePortraitShakyClip(home.paths().videos(), 240);

    launch([&](Driver& driver) {
        ASSERT_NE(openInEditor(driver, clip), nullptr) << driver.shownNames();
        ASSERT_NE(driver.find(QStringLiteral("Pause"), 20s), nullptr) << "the clip does not start playing";
        driver.settle(1s);
        const auto keyboard = [&] { return driver.window().focusWidget(); };
        QWidget* editorExport = driver.find(QStringLiteral("Export"));
        driver.click(editorExport);
        const QPointer<QWidget> card = driver.findPanel(QStringLiteral("Export options"), 10s);
        ASSERT_NE(card, nullptr) << driver.shownNames();
        QString estimate;
        ASSERT_TRUE(driver.waitUntil([&] {
            if (QLabel* label = estimateIn(card)) estimate = label->text();
            return !estimate.isEmpty();
        })) << "the card never showed its estimate";
        EXPECT_TRUE(card->isAncestorOf(keyboard()) || keyboard() == card) << "the keyboard stayed behind the card";
        const bool playing = driver.isShown(QStringLiteral("Pause"));

        // The editor's Export beside the card, by key and then by a click, leaves the card as it is.
        const std::function<void()> presses[] = {[&] { driver.key(Qt::Key_Space); },
                                                 [&] { driver.key(Qt::Key_Return); },
                                                 [&] { driver.click(editorExport); }};
        for (const auto& press : presses) {
            press();
            driver.settle(800ms);
            ASSERT_TRUE(card && card->isVisible()) << "a press behind the card replaced it";
            EXPECT_EQ(driver.findPanel(QStringLiteral("Export options"), 0ms), card.data());
            EXPECT_EQ(estimateIn(card) ? estimateIn(card)->text() : QString(), estimate);
            EXPECT_TRUE(card->isAncestorOf(keyboard()) || keyboard() == card) << "the keyboard left the card";
        }
        EXPECT_EQ(driver.isShown(QStringLiteral("Pause")), playing) << "Space reached the player behind the card";

        // Tab and Shift+Tab go round the card's controls and never leave it.
        for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
            for (int press = 0; press < 25; ++press) {
                driver.key(Qt::Key_Tab, modifiers);
                const QWidget* focused = keyboard();
                ASSERT_TRUE(focused && card->isAncestorOf(focused))
                    << "Tab left the card at press " << press << " for "
                    << (focused ? focused->accessibleName().toStdString() : std::string("nothing"));
            }
        }

        // Space on a control of the card presses it; the keyboard goes back to the editor's Export.
        ASSERT_TRUE(focusByTab(driver, driver.find(QStringLiteral("Close"), card)));
        driver.key(Qt::Key_Space);
        EXPECT_TRUE(driver.waitUntil([&] { return !card || !card->isVisible(); }, 5s))
            << "Space on the card's Close did not close it";
        EXPECT_TRUE(driver.waitUntil([&] { return keyboard() == editorExport; }, 5s))
            << "the keyboard did not come back to where it was";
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

TEST(VideoEditorJourney, TrimmingMovesTheRangeAndStabilisingSteadiesThePausedPicture) {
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
        auto* done = qobject_cast<QAbstractButton*>(driver.find(QStringLiteral("Done")));
        ASSERT_NE(done, nullptr);
        EXPECT_FALSE(done->icon().isNull()) << "the Done button shows nothing";
        driver.click(done);
        ASSERT_TRUE(driver.waitUntil([&] { return !driver.isShown(QStringLiteral("Trim bar")); }, 10s));

        // The stabilise panel analyses the clip with its progress shown and the
        // scan over the picture, which goes when the analysis ends.
        openAdjustTool(driver, QStringLiteral("Stabilize"));
        driver.settle(500ms);
        const QImage unsteadied = driver.grab(video);
        driver.click(driver.find(QStringLiteral("Analyse")));
        EXPECT_TRUE(driver.waitUntil([] { return showsAnalysisProgress(); }, 20s)) << driver.shownNames();
        EXPECT_TRUE(driver.waitUntil([&] { return driver.isShown(QStringLiteral("Motion scan")); }, 20s));
        ASSERT_TRUE(driver.waitUntil([&] { return driver.isShown(QStringLiteral("Recommended")); }, 60s))
            << driver.shownNames();
        EXPECT_TRUE(driver.waitUntil([&] { return !driver.isShown(QStringLiteral("Motion scan")); }, 10s));
        // The paused picture is redrawn through the steadied composition: the
        // warp moves and scales the frame under the playhead.
        EXPECT_NE(driver.visible(QStringLiteral("Play")), nullptr) << "the analysis keeps the player paused";
        double moved = 0;
        EXPECT_TRUE(driver.waitUntil([&] { return (moved = difference(unsteadied, driver.grab(video))) > 6; }, 15s))
            << "the steadied picture differs from the shaky one by " << moved << " only";
    });
}

TEST(VideoEditorJourney, HoldingThePictureShowsTheClipAsShotAndLettingGoShowsTheGradeAgain) {
    test::TestHome home;
    const fs::path clip = writePortraitShakyClip(home.paths().videos());

    launch([&](Driver& driver) {
        QWidget* video = openInEditor(driver, clip);
        ASSERT_NE(video, nullptr) << driver.shownNames();
        if (QWidget* pause = driver.find(QStringLiteral("Pause"), 20s)) driver.click(pause);
        ASSERT_NE(driver.find(QStringLiteral("Play"), 10s), nullptr);
        driver.settle(1s);
        const QImage asShot = driver.grab(video);
        openAdjustTool(driver, QStringLiteral("Exposure"));
        QWidget* exposure = driver.findControl(QStringLiteral("Exposure"), QAccessible::Slider);
        ASSERT_NE(exposure, nullptr) << driver.shownNames();
        const QPoint from = exposure->rect().center();
        driver.drag(exposure, from, from + QPoint(exposure->width() / 3, 0));
        ASSERT_TRUE(driver.waitUntil([&] { return difference(asShot, driver.grab(video)) > 8; }, 20s))
            << "the exposure changed nothing";
        driver.settle(1s);
        const QImage graded = driver.grab(video);

        // The hold goes where a person's would: to whatever lies on top of the picture there.
        const QPoint centre = video->mapTo(&driver.window(), video->rect().center());
        for (int hold = 0; hold < 2; ++hold) {
            SCOPED_TRACE(hold);
            driver.pressThroughWindow(centre);
            // The clip as shot comes through the before view's own colour path,
            // so it is told by being far nearer the ungraded picture than the graded one.
            EXPECT_TRUE(driver.waitUntil([&] {
                const QImage now = driver.grab(video);
                return difference(asShot, now) * 4 < difference(graded, now);
            }, 15s)) << "held, the picture differs from the clip as shot by " << difference(asShot, driver.grab(video))
                     << " and from the graded one by " << difference(graded, driver.grab(video));
            driver.releaseThroughWindow(centre);
            EXPECT_TRUE(driver.waitUntil([&] { return difference(graded, driver.grab(video)) < 3; }, 15s))
                << "let go, the picture differs from the graded one by " << difference(graded, driver.grab(video));
            driver.settle(1s);
            EXPECT_LT(difference(graded, driver.grab(video)), 3) << "the picture went back to the clip as shot";
        }
        EXPECT_NE(driver.visible(QStringLiteral("Play")), nullptr) << "comparing keeps the player paused";
    });
}

// Escape in fullscreen leaves fullscreen, not the editor; the next one leaves the editor.
TEST(VideoEditorJourney, EscapeInFullscreenLeavesFullscreenFirst) {
    test::TestHome home;
    const fs::path clip = writePortraitShakyClip(home.paths().videos());

    launch([&](Driver& driver) {
        QWidget* video = openInEditor(driver, clip);
        ASSERT_NE(video, nullptr) << driver.shownNames();
        if (QWidget* pause = driver.find(QStringLiteral("Pause"), 20s)) driver.click(pause);
        driver.click(driver.find(QStringLiteral("Full Screen")));
        ASSERT_NE(driver.find(QStringLiteral("Exit Full Screen"), 10s), nullptr) << driver.shownNames();
        driver.settle(500ms);
        driver.key(Qt::Key_Escape);
        EXPECT_NE(driver.find(QStringLiteral("Full Screen"), 10s), nullptr) << "Escape kept fullscreen";
        driver.settle(500ms);
        EXPECT_TRUE(driver.isShown(QStringLiteral("Video"))) << "Escape in fullscreen left the editor";
        EXPECT_FALSE(driver.isShown(QStringLiteral("New Project")));
        driver.key(Qt::Key_Escape);
        EXPECT_NE(driver.find(QStringLiteral("New Project"), 20s), nullptr) << "Escape kept the editor";
    });
}

} // namespace
} // namespace tw::journey
