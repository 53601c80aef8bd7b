#include "Features/TabBar/ProjectsTab/PanelView/View/Host/PresetCell.h"
#include "Journeys/JourneyDriver.h"
#include "Journeys/LookTiles.h"
#include "Persistence/Projects/ProjectsStore.h"
#include "Platform/Services/CrashReporter.h"
#include "Support/TestHome.h"

#include <QAccessible>
#include <QApplication>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

void press(Driver& driver, const char* name) {
    driver.click(driver.findControl(QString::fromLatin1(name), QAccessible::Button));
}

void openTab(Driver& driver, const QString& tab) { driver.clickPart(driver.find(QStringLiteral("Editing mode")), tab); }

// A person adds a mask, picks a look and, a moment later, the program is
// killed: the next launch finds both, although the editor was never left.
TEST(KilledPhotoEditJourney, ALookPickedAndAMaskAddedOutliveAKillASecondAndAHalfLater) {
    test::TestHome home;
    const fs::path photo = home.paths().pictures() / "Harbour.jpg";
    writePhoto(photo);
    // The launch runs in a process of its own: it leaves the look's name here.
    const fs::path pickedLook = home.root() / "picked-look.txt";

    launchKilledAfter(
        [&](Driver& driver) {
            driver.reachProjects();
            driver.importFiles({photo});
            ASSERT_NE(driver.find(QStringLiteral("Preview"), 30s), nullptr) << driver.shownNames();
            driver.settle(1s);

            openTab(driver, QStringLiteral("Adjust"));
            press(driver, "Mask");
            driver.click(QStringLiteral("Circle"));
            ASSERT_NE(driver.findControl(QStringLiteral("Feather"), QAccessible::Slider), nullptr)
                << "no mask was added; shown: " << driver.shownNames();

            // The look last, so that no store made for the mask carries it.
            openTab(driver, QStringLiteral("Looks"));
            PresetCell* tile = lookTile(driver);
            ASSERT_NE(tile, nullptr) << driver.shownNames();
            std::ofstream(pickedLook) << tile->accessibleName().toStdString();
            driver.click(tile);
        },
        1500ms);
    std::string look;
    std::getline(std::ifstream(pickedLook), look);
    ASSERT_FALSE(look.empty());

    const auto storedGrade = [&] {
        CrashReporter reporter;
        const auto stored = projects_store::makeLiveRepository(home.paths(), reporter)->fetchProjects();
        EXPECT_TRUE(stored && stored->size() == 1u);
        return stored && stored->size() == 1u ? std::optional(stored->front()) : std::nullopt;
    };
    const auto killed = storedGrade();
    ASSERT_TRUE(killed);
    EXPECT_EQ(killed->filterDataName, look);
    EXPECT_EQ(killed->masks.size(), 1u);

    // The relaunched program opens the project, and it still holds both.
    launch([&](Driver& driver) {
        driver.reachProjects();
        QWidget* tile = nullptr;
        ASSERT_TRUE(driver.waitUntil([&] {
            for (QWidget* w : QApplication::allWidgets())
                if (w->isVisible() && w->accessibleName().startsWith(QStringLiteral("Project, "))) tile = w;
            return tile != nullptr;
        })) << driver.shownNames();
        driver.click(tile);
        ASSERT_NE(driver.find(QStringLiteral("Preview"), 30s), nullptr);
        driver.settle(1s);
        driver.click(QStringLiteral("Back"));
        driver.settle(1s);
        driver.quit();
    });
    const auto reopened = storedGrade();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->filterDataName, look);
    EXPECT_EQ(reopened->masks.size(), 1u);
}

} // namespace
} // namespace tw::journey
