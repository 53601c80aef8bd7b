// Clips whose files are damaged are refused when they are imported, a clip
// damaged after its import plays up to the damage and stops with a message,
// and an export that fails says so in the user's words, never as a success.
#include "Journeys/JourneyDriver.h"

#include "Platform/Media/ClipFactory.h"
#include "Support/TestHome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

const QString kUnreadable = QStringLiteral("This video cannot be played");

test::ClipSpec clipRecipe(bool indexFirst) {
    test::ClipSpec recipe;
    recipe.width = 320;
    recipe.height = 180;
    recipe.frameCount = 60;
    recipe.keyframeInterval = 10;
    recipe.fastStart = indexFirst;
    return recipe;
}

// Keeps the first `fraction` of the file, as a copy cut off part-way leaves it.
void cut(const fs::path& file, double fraction) {
    fs::resize_file(file, static_cast<std::uintmax_t>(static_cast<double>(fs::file_size(file)) * fraction));
}

// Whether some visible text shows a path of the program's own folders.
bool showsAPath(const fs::path& home) {
    const QString root = QString::fromStdString(home.string());
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* label = qobject_cast<QLabel*>(widget);
        if (label && label->isVisible() && label->text().contains(root)) return true;
    }
    return false;
}

// A clip without its index (the movie's index comes last and was never
// written) and one cut in half after its index: neither becomes a project,
// and the import says why, before any editor or card shows.
TEST(BrokenClipJourney, AClipWithoutItsIndexOrCutInHalfIsRefusedAtItsImport) {
    test::TestHome home;
    const fs::path noIndex = writeClipInVideos(home, clipRecipe(/*indexFirst*/ false), "NoIndex.mp4");
    const fs::path halved = writeClipInVideos(home, clipRecipe(/*indexFirst*/ true), "Halved.mp4");
    ASSERT_FALSE(noIndex.empty() || halved.empty());
    cut(noIndex, 0.6);
    cut(halved, 0.5);

    launch([&](Driver& driver) {
        driver.reachProjects();
        for (const fs::path& clip : {noIndex, halved}) {
            SCOPED_TRACE(clip.filename().string());
            driver.importFiles({clip});
            ASSERT_TRUE(driver.waitUntil([&] { return showsText(kUnreadable); }, 60s)) << driver.shownNames();
            EXPECT_FALSE(driver.isShown(QStringLiteral("Video"))) << "an editor opened on the broken clip";
            driver.click(QStringLiteral("OK"));
            ASSERT_TRUE(driver.waitUntil([&] { return !showsText(kUnreadable); }));
            driver.settle(1s);
            EXPECT_TRUE(driver.projectCards().empty()) << "a card was left for the broken clip";
        }
    });
    // Nothing of them is kept: a relaunch lists no project.
    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.settle(2s);
        EXPECT_TRUE(driver.projectCards().empty()) << driver.shownNames();
    });
    for (const fs::path& file : filesIn(home.paths().documents()))
        EXPECT_NE(file.extension(), ".mp4") << "a copy of a refused clip stayed: " << file;
}

// The same cut clip picked through Files is refused for the same cause, in the same words.
TEST(BrokenClipJourney, ACutClipPickedThroughFilesIsDamagedOrIncompleteAsThroughPhotos) {
    test::TestHome home;
    const fs::path halved = writeClipInVideos(home, clipRecipe(/*indexFirst*/ true), "Halved.mp4");
    ASSERT_FALSE(halved.empty());
    cut(halved, 0.5);
    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.click(QStringLiteral("New Project"));
        driver.chooseMenuEntry(QStringLiteral("Files"));
        driver.chooseFiles({halved});
        const QString cause = QStringLiteral("cannot be played, their files are damaged or incomplete");
        ASSERT_TRUE(driver.waitUntil([&] { return showsText(cause); }, 60s)) << driver.shownNames();
        EXPECT_TRUE(showsText(QStringLiteral("\u201CHalved.mp4\u201D")));
        EXPECT_FALSE(showsText(QStringLiteral("Not supported")));
        EXPECT_TRUE(driver.projectCards().empty());
    });
}

// The project's own copy of the clip, which the editor plays.
fs::path storedClip(const test::TestHome& home) {
    for (const fs::path& file : filesIn(home.paths().documents()))
        if (file.extension() == ".mp4") return file;
    return {};
}

// Writes noise over a tenth of the file from `fraction` of its length on.
void overwrite(const fs::path& file, double fraction) {
    const auto size = fs::file_size(file);
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(static_cast<std::streamoff>(static_cast<double>(size) * fraction));
    std::minstd_rand noise(11);
    for (std::uintmax_t i = 0; i < size / 10; ++i) out.put(static_cast<char>(noise()));
}

// A clip that was whole at its import loses data on disk afterwards. With its
// index first, cut short or written over in the middle, it plays up to the
// damage, then the player stops, says why, and its button offers Play again,
// which plays the clip from its start up to the damage once more. With its
// index last, cut short, it has lost the index: the editor says it cannot open
// it, instead of loading for ever.
TEST(BrokenClipJourney, AClipDamagedAfterItsImportPlaysToTheDamageThenStopsWithAMessage) {
    struct Case {
        const char* name;
        bool indexFirst;
        bool cutShort;  // else written over
        QString message;
    };
    const QString stopped = QStringLiteral("This video stopped playing");
    const QString unopened = QStringLiteral("Its file is damaged or missing, so it cannot be opened.");
    for (const Case& c : {Case{"cut short", true, true, stopped}, Case{"written over", true, false, stopped},
                          Case{"index cut off", false, true, unopened}}) {
        SCOPED_TRACE(c.name);
        test::TestHome home;
        test::ClipSpec recipe = clipRecipe(c.indexFirst);
        recipe.frameCount = 90;
        const fs::path clip = writeClipInVideos(home, recipe, "Walk.mp4");
        ASSERT_FALSE(clip.empty());

        launch([&](Driver& driver) {
            driver.reachProjects();
            driver.importFiles({clip});
            ASSERT_NE(driver.find(QStringLiteral("Video"), 60s), nullptr) << driver.shownNames();
            driver.settle(1s);
            driver.click(QStringLiteral("Back"));
            ASSERT_TRUE(driver.waitUntil([&] { return driver.projectCards().size() == 1; })) << driver.shownNames();
            const fs::path stored = storedClip(home);
            ASSERT_FALSE(stored.empty()) << "the project keeps no copy of its clip";
            if (c.cutShort) cut(stored, 0.55);
            else overwrite(stored, 0.5);

            driver.click(driver.find(driver.projectCards().front()));
            ASSERT_NE(driver.find(QStringLiteral("Video"), 30s), nullptr) << driver.shownNames();
            ASSERT_TRUE(driver.waitUntil([&] { return showsText(c.message); }, 30s)) << driver.shownNames();
            EXPECT_TRUE(driver.isShown(QStringLiteral("Play"))) << "the player still says it plays";
            EXPECT_FALSE(driver.isShown(QStringLiteral("Pause")));
            driver.click(QStringLiteral("OK"));
            ASSERT_TRUE(driver.waitUntil([&] { return !showsText(c.message); }));

            // Stopped, it stays stopped: the picture holds and the button keeps offering Play.
            driver.settle(1s);
            EXPECT_TRUE(driver.isShown(QStringLiteral("Play")));
            EXPECT_FALSE(showsText(c.message));
            if (c.message != stopped) return;

            driver.click(QStringLiteral("Play"));
            EXPECT_TRUE(driver.waitUntil([&] { return driver.isShown(QStringLiteral("Pause")); }, 10s))
                << "Play did not play the clip again";
            ASSERT_TRUE(driver.waitUntil([&] { return showsText(stopped); }, 30s)) << driver.shownNames();
            EXPECT_TRUE(driver.isShown(QStringLiteral("Play")));
            driver.click(QStringLiteral("OK"));
            ASSERT_TRUE(driver.waitUntil([&] { return !showsText(stopped); }));
        });
    }
}

// A whole clip with reordered frames (x264's "medium" preset, as the bundled
// clips are made) plays to its end and starts over, as every clip does in the
// editor; its end is never told as damage.
TEST(BrokenClipJourney, AWholeClipPlayedToItsEndStartsOverWithoutAMessage) {
    test::TestHome home;
    test::ClipSpec recipe = clipRecipe(/*indexFirst*/ false);
    recipe.frameCount = 30;  // a second at 30 frames a second
    recipe.preset = "medium";
    const fs::path clip = writeClipInVideos(home, recipe, "Whole.mp4");
    ASSERT_FALSE(clip.empty());

    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.importFiles({clip});
        ASSERT_NE(driver.find(QStringLiteral("Video"), 60s), nullptr) << driver.shownNames();
        ASSERT_TRUE(driver.waitUntil([&] { return driver.isShown(QStringLiteral("Pause")); }, 10s))
            << "the clip does not play";
        // Past the clip's end three times over, the message never shows and it still plays.
        const auto until = std::chrono::steady_clock::now() + 3500ms;
        bool told = false;
        while (!told && std::chrono::steady_clock::now() < until) {
            driver.settle(50ms);
            told = showsText(QStringLiteral("This video stopped playing"));
        }
        EXPECT_FALSE(told) << "the end of a whole clip was told as damage";
        EXPECT_TRUE(driver.isShown(QStringLiteral("Pause"))) << "it stopped at its end instead of starting over";
    });
}

// The export renders, but its movie cannot be added to the library (a file
// stands where the Videos folder belongs). The alert says so in plain words,
// without the program's folders or a library's own text, no success screen
// shows, and answering it goes back to the editor.
TEST(BrokenClipJourney, AnExportThatFailsSaysSoAndNeverShowsItsSuccess) {
    test::TestHome home;
    const fs::path clip = writeClipInVideos(home, clipRecipe(/*indexFirst*/ false), "Walk.mp4");
    ASSERT_FALSE(clip.empty());
    const fs::path videos = home.paths().videos();

    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.importFiles({clip});
        ASSERT_NE(driver.find(QStringLiteral("Video"), 60s), nullptr);
        driver.settle(1s);
        // The project plays its own copy; the library's folder gives way to a file.
        fs::rename(videos, home.root() / "Videos.kept");
        std::ofstream(videos) << "in the way";

        // The alert is modal: it is read and answered from inside its own loop, as a person would.
        // Said as what it is: the folder cannot be written, not a guess at room or permission.
        const QString said = QStringLiteral("could not add the movie to your Videos folder: the folder cannot be written to");
        bool alerted = false, successBehind = false, pathShown = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (alerted || !showsText(said)) return;
            alerted = true;
            successBehind = showsText(QStringLiteral("Saved to your library"));
            pathShown = showsAPath(home.root());
            if (QWidget* dialog = QApplication::activeModalWidget())
                for (auto* button : dialog->findChildren<QAbstractButton*>())
                    if (button->text() == QStringLiteral("OK")) button->click();
        });
        answer.start(50);
        driver.startVideoExport();
        ASSERT_TRUE(driver.waitUntil([&] { return alerted && !showsText(said); }, 120s)) << driver.shownNames();
        answer.stop();
        EXPECT_FALSE(successBehind) << "the success screen showed behind the failure's alert";
        EXPECT_FALSE(pathShown) << "the alert shows a path of the program's folders";
        driver.settle(2s);
        EXPECT_FALSE(showsText(QStringLiteral("Saved to your library"))) << "a success screen followed the failure";
        // Answered, the alert leaves the export for the editor it came from.
        EXPECT_NE(driver.find(QStringLiteral("Video"), 10s), nullptr);
    });
    fs::remove(videos);
    fs::rename(home.root() / "Videos.kept", videos);
    EXPECT_EQ(filesIn(videos), std::vector<fs::path>{clip}) << "a movie was written";
}

} // namespace
} // namespace tw::journey
