// Media handed over by other programs: a photo named on the command line, as the
// desktop's "Open With" passes it, and a clip handed over while the program runs.
#include "Journeys/JourneyDriver.h"
#include "Journeys/SecondProcessHandOver.h"

#include "Persistence/Projects/ProjectsStore.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Media/ClipFactory.h"
#include "Platform/Services/CrashReporter.h"
#include "Support/TestHome.h"

#include <QAccessible>
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

// A first launch given files: its first screens come first, then the first
// file handed over opens in its editor. False when it did not within `timeout`.
bool passFirstScreensToTheEditor(Driver& driver, std::chrono::seconds timeout) {
    return driver.waitUntil(
        [&] {
            if (QWidget* next = driver.visible(QStringLiteral("Continue"))) driver.click(next);
            return driver.isShown(QStringLiteral("Save Preset"));
        },
        timeout);
}

TEST(OpenedFileJourney, APhotoOnTheCommandLineArrivesAsANewProject) {
    test::TestHome home;
    const fs::path photo = home.root() / "Downloads" / "Beach.jpg";
    writePhoto(photo);

    launch(
        [&](Driver& driver) {
            ASSERT_TRUE(passFirstScreensToTheEditor(driver, 60s)) << driver.shownNames();
            driver.click(QStringLiteral("Back"));
            std::vector<QString> listed;
            ASSERT_TRUE(driver.waitUntil([&] { return !(listed = driver.projectCards()).empty(); }))
                << driver.shownNames();
            driver.settle(1s);
            EXPECT_EQ(driver.projectCards().size(), 1u);
        },
        {photo.string()});
    // The original stays where it was; the program works on a copy of its own.
    EXPECT_TRUE(fs::exists(photo));

    // Stored, and handed over once: a relaunch without the file lists the one project.
    launch([&](Driver& driver) {
        driver.reachProjects();
        ASSERT_TRUE(driver.waitUntil([&] { return !driver.projectCards().empty(); })) << driver.shownNames();
        driver.settle(1s);
        EXPECT_EQ(driver.projectCards().size(), 1u);
    });
}

// A file handed over that is no photo or video ends as a failure the user
// reads by name, not as a line in a log.
TEST(OpenedFileJourney, AFileThatIsNoPhotoOrVideoIsNamedInAnAlert) {
    test::TestHome home;
    const fs::path notes = home.root() / "Downloads" / "shopping-list.txt";
    fs::create_directories(notes.parent_path());
    ASSERT_TRUE(writeFileAtomically(notes, std::string_view("milk, eggs")));
    launch(
        [&](Driver& driver) {
            driver.reachProjects();
            EXPECT_TRUE(driver.waitUntil([] { return showsText(QStringLiteral("shopping-list.txt")); }, 30s))
                << driver.shownNames();
            EXPECT_TRUE(driver.projectCards().empty());
        },
        {notes.string()});
}

// Paths on the command line that are no file, a folder and a missing one, are
// named in the projects screen's alert, never dropped without a word.
TEST(OpenedFileJourney, AFolderAndAMissingFileOnTheCommandLineAreNamedInAnAlert) {
    test::TestHome home;
    const fs::path folder = home.root() / "Holiday";
    fs::create_directories(folder);
    launch(
        [&](Driver& driver) {
            driver.reachProjects();
            EXPECT_TRUE(driver.waitUntil([] { return showsText(QStringLiteral("Not a readable file")); }, 30s))
                << driver.shownNames();
            EXPECT_TRUE(showsText(QStringLiteral("\u201CHoliday\u201D")));
            EXPECT_TRUE(showsText(QStringLiteral("\u201Cgone.jpg\u201D")));
            EXPECT_TRUE(driver.projectCards().empty());
        },
        {folder.string(), (home.root() / "gone.jpg").string()});
}

// The same paths handed to a program that is already running, by a second
// `tintwell PATH...`: named in the same alert, not dropped on the way.
TEST(OpenedFileJourney, PathsThatAreNoReadableFileHandedToTheRunningProgramAreNamedInAnAlert) {
    test::TestHome home;
    const fs::path folder = home.root() / "Holiday";
    fs::create_directories(folder);
    const fs::path link = home.root() / "Dangling.jpg";
    fs::create_symlink(home.root() / "nowhere.jpg", link);
    SecondProcessHandOver secondProcess(home, {folder, home.root() / "gone.jpg", link});
    launch([&](Driver& driver) {
        driver.reachProjects();
        ASSERT_TRUE(secondProcess.handOver(driver)) << "ended with " << secondProcess.exitCode().value_or(-1);
        EXPECT_TRUE(driver.waitUntil([] { return showsText(QStringLiteral("Not a readable file")); }, 30s))
            << driver.shownNames();
        for (const char* name : {"Holiday", "gone.jpg", "Dangling.jpg"})
            EXPECT_TRUE(showsText(QStringLiteral("\u201C%1\u201D").arg(QLatin1String(name)))) << name;
        EXPECT_TRUE(driver.projectCards().empty());
    });
}

// Projects the grid lists: a project's card counts one, a batch's card the count its name ends with.
std::size_t projectsListed(const Driver& driver) {
    std::size_t count = 0;
    for (const QString& name : driver.projectCards()) {
        if (name.startsWith(QStringLiteral("Project, "))) {
            ++count;
            continue;
        }
        const QString last = name.section(QStringLiteral(", "), -1);
        count += static_cast<std::size_t>(last.section(QLatin1Char(' '), 0, 0).toUInt());
    }
    return count;
}

// The media files of projects in Documents, stills left aside.
std::size_t mediaFilesIn(const fs::path& documents) {
    std::size_t count = 0;
    for (const fs::path& file : filesIn(documents)) {
        const std::string name = file.filename().string();
        if (!name.starts_with("preview_") && !name.starts_with("original_") && !name.starts_with("resized_") &&
            !name.starts_with("."))
            ++count;
    }
    return count;
}

// Many large photos handed over at once and the program killed while it takes
// them in: the next launch takes up the rest, and every photo ends as exactly
// one project over exactly one copy.
TEST(OpenedFileJourney, AHandOverCutShortByAKillEndsAsOneProjectPerPhotoAtTheNextLaunch) {
    test::TestHome home;
    // Enough that their drain outlasts many of the first launch's looks at
    // Documents below (twelve were too few once taking a photo in got fast).
    constexpr std::size_t kPhotos = 36;
    std::vector<std::string> arguments;
    for (std::size_t i = 0; i < kPhotos; ++i) {
        const fs::path photo = home.root() / "Downloads" / ("IMG_" + std::to_string(100 + i) + ".jpg");
        writePhoto(photo, 6000, 4000);
        arguments.push_back(photo.string());
    }

    launch(
        [&](Driver& driver) {
            // Through the first launch's screens, and killed as soon as the drain
            // has taken in its first photo: on a fast machine the whole drain is
            // over in a second or two, while the grid still shows it as one
            // tile in progress, so the files in Documents tell when it began.
            const fs::path documents = home.paths().documents();
            const auto deadline = std::chrono::steady_clock::now() + 120s;
            while (mediaFilesIn(documents) == 0 && std::chrono::steady_clock::now() < deadline) {
                if (QWidget* next = driver.visible(QStringLiteral("Continue"))) driver.click(next);
                driver.settle(20ms);
            }
            const std::size_t taken = mediaFilesIn(documents);
            ASSERT_GT(taken, 0u) << driver.shownNames();
            EXPECT_LT(taken, kPhotos) << "the hand-over was over before it could be cut short";
            // Killed: nothing is wound down, no destructor runs.
            std::fflush(stdout);
            std::fflush(stderr);
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        arguments);

    // The rest arrive together as a batch: its card counts them. The group
    // opens in its editor once the drain is over; back on the grid, every
    // photo is listed once.
    launch([&](Driver& driver) {
        ASSERT_TRUE(driver.waitUntil([&] { return projectsListed(driver) >= kPhotos; }, 120s))
            << projectsListed(driver) << " projects; shown: " << driver.shownNames();
        driver.settle(2s);
        if (driver.isShown(QStringLiteral("Editing mode"))) {
            driver.click(QStringLiteral("Back"));
            driver.waitUntil([&] { return !driver.projectCards().empty(); }, 20s);
            driver.settle(1s);
        }
        EXPECT_EQ(projectsListed(driver), kPhotos) << driver.shownNames();
    });
    CrashReporter reporter;
    const auto stored = projects_store::makeLiveRepository(home.paths(), reporter)->fetchProjects();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), kPhotos);
    EXPECT_EQ(mediaFilesIn(home.paths().documents()), kPhotos) << "a copy that belongs to no project";
}

// Fifty photos handed over together make three batches, and the first opens
// in its editor. Left as it was, it keeps its place: the cards list the
// batches in the order they were made, the newest first, as every card is.
TEST(OpenedFileJourney, BatchesOfOneHandOverListInTheOrderTheyWereMade) {
    test::TestHome home;
    std::vector<std::string> arguments;
    for (int i = 0; i < 50; ++i) {
        const fs::path photo = home.root() / "Downloads" / ("IMG_" + std::to_string(100 + i) + ".jpg");
        writePhoto(photo, 64, 48);
        arguments.push_back(photo.string());
    }
    launch(
        [&](Driver& driver) {
            ASSERT_TRUE(passFirstScreensToTheEditor(driver, 120s)) << driver.shownNames();
            driver.settle(1s);
            driver.click(QStringLiteral("Back"));
            std::vector<std::string> batches;
            const auto listBatches = [&] {
                batches.clear();
                for (const QString& card : driver.projectCards())
                    if (card.startsWith(QStringLiteral("Batch ")))
                        batches.push_back(card.section(QStringLiteral(", "), 0, 0).toStdString());
                return batches.size() == 3;
            };
            ASSERT_TRUE(driver.waitUntil(listBatches, 30s)) << driver.shownNames();
            driver.settle(1s);
            listBatches();
            EXPECT_EQ(batches, (std::vector<std::string>{"Batch 3", "Batch 2", "Batch 1"}));
        },
        arguments);
}

// The editor's picture as a person sees it, small enough to compare quickly.
QImage previewShot(Driver& driver) {
    QWidget* view = driver.find(QStringLiteral("Preview"));
    return view ? driver.grab(view).scaledToWidth(240, Qt::SmoothTransformation) : QImage();
}

// A second `tintwell FILE` while the program runs: the running program takes
// the file, the second one ends at once, and nothing the first one stored is
// lost to a second program's stale view of the stores.
TEST(OpenedFileJourney, ASecondLaunchHandsItsFileToTheRunningProgramAndEnds) {
    test::TestHome home;
    const fs::path pictures = home.paths().pictures();
    writePhoto(pictures / "Harbour.jpg");
    const fs::path later = home.root() / "Downloads" / "Later.jpg";
    writePhoto(later, 900, 600);
    SecondProcessHandOver secondProcess(home, {later});
    QString editedCard;

    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.importFiles({pictures / "Harbour.jpg"});
        ASSERT_NE(driver.find(QStringLiteral("Preview"), 30s), nullptr);
        driver.settle(1s);
        const QImage before = previewShot(driver);
        // An edit: exposure up.
        driver.clickPart(driver.find(QStringLiteral("Editing mode")), QStringLiteral("Adjust"));
        driver.click(driver.findControl(QStringLiteral("Exposure"), QAccessible::Button));
        QWidget* exposure = driver.findControl(QStringLiteral("Exposure"), QAccessible::Slider);
        ASSERT_NE(exposure, nullptr);
        const QPoint from = exposure->rect().center();
        driver.drag(exposure, from, from + QPoint(exposure->width() / 3, 0));
        QImage after;
        ASSERT_TRUE(driver.waitUntil([&] { return difference(after = previewShot(driver), before) > 2; }, 30s));
        driver.settle(1s);
        driver.click(QStringLiteral("Back"));
        ASSERT_TRUE(driver.waitUntil([&] { return driver.projectCards().size() == 1; })) << driver.shownNames();
        editedCard = driver.projectCards().front();

        ASSERT_TRUE(secondProcess.handOver(driver))
            << "the second launch ended with " << secondProcess.exitCode().value_or(-1) << " after "
            << secondProcess.ranFor().count() << " ms";
        EXPECT_LT(secondProcess.ranFor(), 15s) << "the second launch did not end once it handed over";
        // The running program takes the handed-over photo, as it does one named on its command line.
        ASSERT_TRUE(driver.waitUntil(
            [&] { return driver.isShown(QStringLiteral("Save Preset")) || driver.projectCards().size() == 2; }, 60s))
            << driver.shownNames();
        if (driver.isShown(QStringLiteral("Save Preset"))) driver.click(QStringLiteral("Back"));
        ASSERT_TRUE(driver.waitUntil([&] { return driver.projectCards().size() == 2; })) << driver.shownNames();
        driver.quit();
    });
    // The copy the running program made; the user's own file stays where it was.
    EXPECT_TRUE(fs::exists(later));

    // Both projects come back, the first with its edit.
    launch([&](Driver& driver) {
        driver.reachProjects();
        ASSERT_TRUE(driver.waitUntil([&] { return driver.projectCards().size() == 2; })) << driver.shownNames();
        // The edited project's card still shows its edit: the same chart as the other photo, graded apart.
        const auto lightness = [&](const QString& name) {
            for (QWidget* card : driver.allVisible(name))
                if (card->width() >= 150 && card->height() >= 100)
                    return meanColor(driver.grab(card), QRectF(0.2, 0.2, 0.6, 0.5)).lightness();
            return -1;
        };
        QString other;
        for (const QString& name : driver.projectCards())
            if (name != editedCard) other = name;
        ASSERT_FALSE(other.isEmpty());
        EXPECT_TRUE(driver.waitUntil(
            [&] { return lightness(editedCard) >= 0 && std::abs(lightness(editedCard) - lightness(other)) > 8; }, 30s))
            << "the edited project's card lost its edit: " << lightness(editedCard) << " against "
            << lightness(other);
    });
}

// The projects grid's cards, built behind an open editor too, by name.
std::vector<QWidget*> gridCards() {
    std::vector<QWidget*> cards;
    for (QWidget* w : QApplication::allWidgets())
        if (w->accessibleName().startsWith(QStringLiteral("Project, "))) cards.push_back(w);
    return cards;
}

// The middle of a card, where its preview shows; an empty card is a dark grey.
double previewLightness(QWidget* card) {
    return meanColor(card->grab().toImage(), QRectF(0.3, 0.3, 0.4, 0.4)).lightness();
}

// A clip handed over while the photo's export is on screen joins the projects
// at once, but its preview waits for the export to close, so as not to slow it.
TEST(OpenedFileJourney, AClipHandedOverDuringAnExportShowsItsPreviewOnceTheExportCloses) {
    test::TestHome home;
    const fs::path pictures = home.paths().pictures();
    writePhoto(pictures / "Holiday.jpg");
    const fs::path clip = home.root() / "Downloads" / "Walk.mp4";
    fs::create_directories(clip.parent_path());
    test::ClipSpec recipe;
    recipe.width = 320;
    recipe.height = 180;
    recipe.frameCount = 30;
    ASSERT_TRUE(test::writeClip(clip, recipe).has_value());
    SecondProcessHandOver secondProcess(home, {clip});

    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.importFiles({pictures / "Holiday.jpg"});
        driver.click(driver.find(QStringLiteral("Export"), 60s));
        ASSERT_TRUE(driver.waitUntil([&] { return showsText(QStringLiteral("Saved to your library")); }, 30s))
            << driver.shownNames();
        // The first export asks for a rating; answered, the export screen stays.
        QWidget* no = driver.find(QStringLiteral("Not really"), 30s);
        ASSERT_NE(no, nullptr);
        driver.settle(1s);
        driver.clickThroughWindow(no->mapTo(&driver.window(), no->rect().center()));
        ASSERT_TRUE(driver.waitUntil([&] { return !driver.isShown(QStringLiteral("Not really")); }, 5s));
        ASSERT_EQ(gridCards().size(), 1u);
        const QString photoCard = gridCards().front()->accessibleName();

        // Another program hands the clip over; the program looks for it when it is active again.
        ASSERT_TRUE(secondProcess.handOver(driver));
        driver.leaveAndReturnToApp();
        QWidget* clipCard = nullptr;
        ASSERT_TRUE(driver.waitUntil([&] {
            for (QWidget* card : gridCards())
                if (card->accessibleName() != photoCard) clipCard = card;
            return clipCard != nullptr;
        })) << "the clip never joined the projects";
        const QString clipName = clipCard->accessibleName();
        // Time for a preview to land if one were being made now.
        driver.settle(2s);
        EXPECT_TRUE(showsText(QStringLiteral("Saved to your library"))) << "the export screen stays on screen";
        EXPECT_LT(previewLightness(clipCard), 70) << "the clip's preview was made while the export was open";

        // Closed, the export hands back to the editor, and the grid behind it shows the clip's picture.
        QWidget* close = driver.find(QStringLiteral("Close"));
        ASSERT_NE(close, nullptr) << "the export's close button lost its name when the program became active";
        driver.clickThroughWindow(close->mapTo(&driver.window(), close->rect().center()));
        ASSERT_TRUE(driver.waitUntil([&] { return !showsText(QStringLiteral("Saved to your library")); }, 5s));
        driver.click(driver.find(QStringLiteral("Back")));
        QWidget* shown = driver.find(clipName);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(driver.waitUntil([&] { return previewLightness(shown) > 85; }, 30s))
            << "the clip's card shows no preview after the export closed";
        EXPECT_EQ(driver.projectCards().size(), 2u);
    });
}

} // namespace
} // namespace tw::journey
