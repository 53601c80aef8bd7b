// A person's imports of photos into projects, through the whole program as main() makes it.
#include "Journeys/JourneyDriver.h"

#include "Support/TestHome.h"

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

} // namespace
} // namespace tw::journey
