// A person's single exports, through the whole program as main() makes it.
#include "Journeys/JourneyDriver.h"

#include "Support/TestHome.h"

#include <QImage>
#include <QImageReader>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

// Opens the one photo in Pictures as a new project and waits for its editor.
void openPhotoEditor(Driver& driver, const fs::path& photo) {
    driver.reachProjects();
    driver.click(QStringLiteral("New Project"));
    driver.chooseMenuEntry(QStringLiteral("Photos"));
    driver.chooseFiles({photo});
    ASSERT_NE(driver.find(QStringLiteral("Export"), 30s), nullptr);
}

TEST(ExportJourney, OnePressOfExportSavesThePhotoOnceAndTheScreenReachesItsEnd) {
    test::TestHome home;
    const fs::path pictures = home.paths().pictures();
    writePhoto(pictures / "Holiday.jpg");
    launch([&](Driver& driver) {
        openPhotoEditor(driver, pictures / "Holiday.jpg");
        QPointer<QWidget> exportButton = driver.find(QStringLiteral("Export"));
        // A double click is two presses: still one export.
        QTest::mouseDClick(exportButton, Qt::LeftButton);
        if (exportButton) driver.click(exportButton);
        ASSERT_TRUE(driver.waitUntil([&] { return showsText(QStringLiteral("Saved to your library")); }, 30s))
            << driver.shownNames();
        // The screen stays at its end; nothing is written again meanwhile.
        driver.settle(2s);
        EXPECT_EQ(filesIn(pictures).size(), 2u);
        EXPECT_TRUE(showsText(QStringLiteral("Saved to your library")));
    });
    const auto files = filesIn(pictures);
    ASSERT_EQ(files.size(), 2u) << "the original and one export";
}

// The editor draws a large photo from a copy at the size it shows it; what the
// person exports is still the whole photo, as the camera took it, whether the
// photo came on the command line or through the picker.
TEST(ExportJourney, ALargePhotoExportsAtItsFullSizeHoweverItWasOpened) {
    for (const bool picked : {false, true}) {
        SCOPED_TRACE(picked ? "picked" : "command line");
        test::TestHome home;
        const fs::path pictures = home.paths().pictures();
        const fs::path photo = (picked ? pictures : home.root() / "Downloads") / "Summit.jpg";
        writePhoto(photo, 4200, 2800);
        launch(
            [&](Driver& driver) {
                if (picked) {
                    openPhotoEditor(driver, photo);
                } else {
                    ASSERT_TRUE(driver.waitUntil(
                        [&] {
                            if (QWidget* next = driver.visible(QStringLiteral("Continue"))) driver.click(next);
                            return driver.isShown(QStringLiteral("Export"));
                        },
                        60s))
                        << driver.shownNames();
                }
                driver.click(QStringLiteral("Export"));
                ASSERT_TRUE(driver.waitUntil([&] { return showsText(QStringLiteral("Saved to your library")); }, 60s))
                    << driver.shownNames();
            },
            picked ? std::vector<std::string>{} : std::vector<std::string>{photo.string()});
        std::vector<fs::path> exports = filesIn(pictures);
        std::erase(exports, photo);
        ASSERT_EQ(exports.size(), 1u) << "one export";
        EXPECT_EQ(QImageReader(QString::fromStdString(exports[0].string())).size(), QSize(4200, 2800));
        // The whole picture, not a corner of it: the ramps meet the same colours at the far corner.
        const QImage original(QString::fromStdString(photo.string()));
        const QImage exported(QString::fromStdString(exports[0].string()));
        ASSERT_FALSE(exported.isNull());
        for (const QPoint at : {QPoint(10, 10), QPoint(4190, 2790), QPoint(2100, 1400)}) {
            const QColor a = original.pixelColor(at), b = exported.pixelColor(at);
            EXPECT_NEAR(a.red(), b.red(), 12) << at.x();
            EXPECT_NEAR(a.green(), b.green(), 12) << at.x();
            EXPECT_NEAR(a.blue(), b.blue(), 12) << at.x();
        }
    }
}

// The prompt after a first export answers a click made where a person clicks:
// through the window, so whatever lies on top of the button takes it.
TEST(ExportJourney, TheRatingPromptAnswersAClickAndTheScreenThenCloses) {
    test::TestHome home;
    const fs::path pictures = home.paths().pictures();
    writePhoto(pictures / "Holiday.jpg");
    launch([&](Driver& driver) {
        openPhotoEditor(driver, pictures / "Holiday.jpg");
        driver.click(driver.find(QStringLiteral("Export")));
        QWidget* no = driver.find(QStringLiteral("Not really"), 30s);
        ASSERT_NE(no, nullptr);
        driver.settle(1s);
        const QPoint at = no->mapTo(&driver.window(), no->rect().center());
        driver.clickThroughWindow(at);
        ASSERT_TRUE(driver.waitUntil([&] { return !driver.isShown(QStringLiteral("Not really")); }, 5s))
            << "the prompt stays after its answer";
        // Then the screen's close button takes the person back to the editor.
        QWidget* close = driver.find(QStringLiteral("Close"));
        ASSERT_NE(close, nullptr);
        driver.clickThroughWindow(close->mapTo(&driver.window(), close->rect().center()));
        EXPECT_TRUE(driver.waitUntil([&] { return !showsText(QStringLiteral("Saved to your library")); }, 5s));
        EXPECT_NE(driver.find(QStringLiteral("Export")), nullptr);
    });
}

} // namespace
} // namespace tw::journey
