// A person's single exports, through the whole program as main() makes it.
#include "Journeys/JourneyDriver.h"

#include "Support/TestHome.h"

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
