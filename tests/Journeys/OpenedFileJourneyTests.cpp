// A photo named on the command line, as the desktop's "Open With" passes it.
#include "Journeys/JourneyDriver.h"

#include "Support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

TEST(OpenedFileJourney, APhotoOnTheCommandLineArrivesAsANewProject) {
    test::TestHome home;
    const fs::path photo = home.root() / "Downloads" / "Beach.jpg";
    writePhoto(photo);

    launch(
        [&](Driver& driver) {
            // The first launch's screens come first; then the one file handed over opens in its editor.
            ASSERT_TRUE(driver.waitUntil(
                [&] {
                    if (QWidget* next = driver.visible(QStringLiteral("Continue"))) driver.click(next);
                    return driver.isShown(QStringLiteral("Save Preset"));
                },
                60s))
                << driver.shownNames();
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

} // namespace
} // namespace tw::journey
