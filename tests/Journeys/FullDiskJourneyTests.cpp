// A disk that fills while the program writes: the import's copy and the export's
// movie, each told to the user as a lack of space, never as a damaged file; a
// projects store that cannot grow, by every route an import takes.
#include "Journeys/JourneyDriver.h"
#include "Journeys/SecondProcessHandOver.h"

#include "Platform/Media/ClipFactory.h"
#include "Support/TestHome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <memory>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

// The system's writes until the disk is full; then every write fails as a full disk's does.
FileWrites fillingDisk(std::shared_ptr<std::atomic<bool>> full) {
    const FileWrites system = FileWrites::system();
    return {.writeAll = [full, system](int fd, std::span<const std::byte> bytes) {
        return full->load() ? ENOSPC : system.writeAll(fd, bytes);
    }};
}

fs::path smallClip(const test::TestHome& home) {
    test::ClipSpec recipe;
    recipe.width = 640;
    recipe.height = 360;
    recipe.frameCount = 30;
    return writeClipInVideos(home, recipe, "Harbour.mp4");
}

const QString kDamaged = QStringLiteral("damaged or incomplete");

// What an import that failed left in the program's Documents folder: nothing, when it cleaned up.
std::vector<fs::path> leftInDocuments(const test::TestHome& home) { return filesIn(home.paths().documents()); }

TEST(FullDiskJourney, AnImportOntoAFullDiskSaysThereIsNotEnoughSpaceAndHowMuchTheFileNeeds) {
    test::TestHome home;
    const fs::path clip = smallClip(home);
    ASSERT_FALSE(clip.empty());
    auto full = std::make_shared<std::atomic<bool>>(true);
    launchWithFileWrites(fillingDisk(full), [&](Driver& driver) {
        driver.reachProjects();
        // Through Files: the copy the program makes of the picked file is what meets the full disk.
        driver.click(QStringLiteral("New Project"));
        driver.chooseMenuEntry(QStringLiteral("Files"));
        driver.chooseFiles({clip});
        ASSERT_TRUE(driver.waitUntil([] { return showsText(QStringLiteral("Not enough free space to import")); }, 60s))
            << driver.shownNames();
        EXPECT_TRUE(showsText(QStringLiteral("\u201CHarbour.mp4\u201D (")) && showsText(QStringLiteral(" needed)")));
        EXPECT_FALSE(showsText(QStringLiteral("Could not import")));
        EXPECT_FALSE(showsText(kDamaged));
        EXPECT_TRUE(driver.projectCards().empty());
    });
    EXPECT_TRUE(fs::exists(clip)) << "the user's file stays where it was";
}

TEST(FullDiskJourney, AnExportWhoseDiskFillsSaysSoAndSavesNothing) {
    test::TestHome home;
    const fs::path clip = smallClip(home);
    ASSERT_FALSE(clip.empty());
    auto full = std::make_shared<std::atomic<bool>>(false);
    launchWithFileWrites(fillingDisk(full), [&](Driver& driver) {
        driver.reachProjects();
        driver.importFiles({clip});
        ASSERT_NE(driver.find(QStringLiteral("Video"), 60s), nullptr);
        full->store(true);
        // The export's alert runs its own event loop: it is read and answered from there.
        QString alert;
        QTimer reader;
        QObject::connect(&reader, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(top);
                if (!box || !box->isVisible() || box->buttons().isEmpty()) continue;
                alert = box->text();
                box->buttons().front()->click();
            }
        });
        reader.start(100);
        driver.startVideoExport(QStringLiteral("H.264"));
        ASSERT_TRUE(driver.waitUntil([&] { return !alert.isEmpty(); }, 60s)) << driver.shownNames();
        EXPECT_TRUE(alert.startsWith(QStringLiteral("The disk filled up"))) << alert.toStdString();
        EXPECT_FALSE(alert.contains(kDamaged)) << alert.toStdString();
        EXPECT_FALSE(showsText(QStringLiteral("Saved to your library")));
    });
    EXPECT_EQ(filesIn(clip.parent_path()), std::vector<fs::path>{clip}) << "no movie, whole or partial, is left";
}

// Photos picked through Photos are copied in first: on a full disk that copy
// fails, the alert says there is no room, and no part of a copy stays. One
// photo opens in its editor; several are imported as a batch.
TEST(FullDiskJourney, PhotosPickedThroughPhotosOntoAFullDiskSayThereIsNoRoomAndLeaveNothing) {
    for (const std::size_t picked : {1u, 2u}) {
        SCOPED_TRACE(picked);
        test::TestHome home;
        std::vector<fs::path> photos;
        for (const char* name : {"Beach.jpg", "Harbour.jpg"})
            if (photos.size() < picked) writePhoto(photos.emplace_back(home.paths().pictures() / name));
        const QString said = picked == 1 ? QStringLiteral("There is not enough storage to import this photo")
                                         : QStringLiteral("Not enough free space to import");
        auto full = std::make_shared<std::atomic<bool>>(true);
        launchWithFileWrites(fillingDisk(full), [&](Driver& driver) {
            driver.reachProjects();
            driver.importFiles(photos);
            ASSERT_TRUE(driver.waitUntil([&] { return showsText(said); }, 60s)) << driver.shownNames();
            // A batch names its items by their place in it.
            if (picked > 1) {
                EXPECT_TRUE(showsText(QStringLiteral("\u201CPhoto 1\u201D and \u201CPhoto 2\u201D")));
            }
            EXPECT_FALSE(showsText(QStringLiteral("could not be imported")));
            EXPECT_FALSE(showsText(QStringLiteral("Could not import")));
            EXPECT_TRUE(driver.projectCards().empty());
            EXPECT_EQ(leftInDocuments(home), std::vector<fs::path>{});
        });
        for (const fs::path& photo : photos) EXPECT_TRUE(fs::exists(photo));
    }
}

// A photo handed to the running program, or named on its command line, while
// its store cannot grow: the store's "database or disk is full" is told as the
// lack of space it is, and neither the media nor a preview of it stays behind.
TEST(FullDiskJourney, AnImportTheFullStoreRefusesSaysThereIsNoRoomAndLeavesNothingByEveryRoute) {
    for (const bool handedOver : {true, false}) {
        SCOPED_TRACE(handedOver ? "handed to the running program" : "on the command line");
        test::TestHome home;
        const fs::path photo = home.root() / "Downloads" / "Beach.jpg";
        writePhoto(photo);
        const auto expectRefusal = [&](Driver& driver) {
            ASSERT_TRUE(driver.waitUntil([] { return showsText(QStringLiteral("Not enough free space to import")); }, 60s))
                << driver.shownNames();
            EXPECT_TRUE(showsText(QStringLiteral("\u201CBeach.jpg\u201D")));
            EXPECT_FALSE(showsText(QStringLiteral("Could not import")));
            EXPECT_TRUE(driver.projectCards().empty());
            driver.settle(1s);
            EXPECT_EQ(leftInDocuments(home), std::vector<fs::path>{});
        };
        auto limits = std::make_shared<StoreLimits>();
        if (handedOver) {
            SecondProcessHandOver secondProcess(home, {photo});
            launchWithStoreLimits(limits, [&](Driver& driver) {
                driver.reachProjects();
                limits->diskFull = true;
                ASSERT_TRUE(secondProcess.handOver(driver)) << "ended with " << secondProcess.exitCode().value_or(-1);
                expectRefusal(driver);
                limits->diskFull = false;
            });
        } else {
            launch([&](Driver& driver) { driver.reachProjects(); });
            limits->diskFull = true;
            launchWithStoreLimits(
                limits,
                [&](Driver& driver) {
                    driver.reachProjects();
                    expectRefusal(driver);
                },
                {photo.string()});
        }
        EXPECT_TRUE(fs::exists(photo)) << "the user's own file stays";
    }
}

} // namespace
} // namespace tw::journey
