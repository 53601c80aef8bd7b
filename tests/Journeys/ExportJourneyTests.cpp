// A person's single exports, through the whole program as main() makes it.
#include "Journeys/JourneyDriver.h"

#include "Support/TestHome.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file()) found.push_back(entry.path());
    std::ranges::sort(found);
    return found;
}

bool showsText(Driver& driver, const QString& part) {
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* label = qobject_cast<QLabel*>(widget);
        if (label && label->isVisible() && label->text().contains(part)) return true;
    }
    (void)driver;
    return false;
}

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
        ASSERT_TRUE(driver.waitUntil([&] { return showsText(driver, QStringLiteral("Saved to your library")); }, 30s))
            << driver.shownNames();
        // The screen stays at its end; nothing is written again meanwhile.
        driver.settle(2s);
        EXPECT_EQ(filesIn(pictures).size(), 2u);
        EXPECT_TRUE(showsText(driver, QStringLiteral("Saved to your library")));
    });
    const auto files = filesIn(pictures);
    ASSERT_EQ(files.size(), 2u) << "the original and one export";
}

} // namespace
} // namespace tw::journey
