// A person's imports of photos into projects, through the whole program as main() makes it.
#include "Journeys/JourneyDriver.h"

#include "Support/TestHome.h"

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

TEST(ImportJourney, APhotoInAFolderOfPicturesBecomesAProjectThatARelaunchShows) {
    test::TestHome home;
    // People sort their pictures into folders by year.
    const fs::path photo = home.paths().pictures() / "2024" / "Harbour.jpg";
    writePhoto(photo);
    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.click(QStringLiteral("New Project"));
        driver.chooseMenuEntry(QStringLiteral("Photos"));
        driver.chooseFiles({photo});
        // The editor opens on the new project.
        ASSERT_NE(driver.find(QStringLiteral("Export"), 30s), nullptr);
    });
    launch([&](Driver& driver) {
        driver.reachProjects();
        ASSERT_TRUE(driver.waitUntil([&] { return driver.projectCards().size() == 1; }, 60s))
            << driver.shownNames();
    });
    // The library keeps the photo where it was; the project holds a copy of its own.
    EXPECT_EQ(filesIn(home.paths().pictures()), std::vector<fs::path>{photo});
}

// Files takes a photo from anywhere, here a downloads folder outside the
// library: the project keeps a copy of its own, and the file stays where it was.
TEST(ImportJourney, APhotoPickedThroughFilesFromOutsideTheLibraryBecomesAProject) {
    test::TestHome home;
    const fs::path downloads = home.root() / "Downloads";
    const fs::path photo = downloads / "Postcard.jpg";
    writePhoto(photo, 900, 600);
    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.click(QStringLiteral("New Project"));
        driver.chooseMenuEntry(QStringLiteral("Files"));
        driver.chooseFiles({photo});
        ASSERT_NE(driver.find(QStringLiteral("Export"), 30s), nullptr) << driver.shownNames();
        QWidget* preview = driver.find(QStringLiteral("Preview"));
        ASSERT_NE(preview, nullptr);
        // The photo's own colours: blue on its left, warmer on its right.
        ASSERT_TRUE(driver.waitUntil([&] {
            const QImage shot = driver.grab(preview);
            const QColor left = meanColor(shot, QRectF(0.3, 0.45, 0.05, 0.1));
            const QColor right = meanColor(shot, QRectF(0.65, 0.45, 0.05, 0.1));
            return left.blue() > right.blue() + 20 && right.red() > left.red() + 20;
        }, 30s)) << "the preview does not show the picked photo";
        driver.click(QStringLiteral("Back"));
        ASSERT_TRUE(driver.waitUntil([&] { return driver.projectCards().size() == 1; }, 30s)) << driver.shownNames();
    });
    EXPECT_EQ(filesIn(downloads), std::vector<fs::path>{photo}) << "the picked file stays as it was";
    bool copied = false;
    for (const fs::path& file : filesIn(home.paths().documents()))
        copied = copied || file.extension() == ".jpg";
    EXPECT_TRUE(copied) << "the project holds no copy of the photo";
}

} // namespace
} // namespace tw::journey
