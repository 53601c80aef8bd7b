// A disk that fills under the projects store while a photo is edited: the
// person is told, the edit stays, and it is stored once there is room, or the
// person is told again before the program closes.
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/PresetCell.h"
#include "Journeys/JourneyDriver.h"
#include "Journeys/LookTiles.h"
#include "Persistence/Projects/ProjectsStore.h"
#include "Platform/Services/CrashReporter.h"
#include "Support/TestHome.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

const QString kToldFull = QStringLiteral("Your edits could not be saved: the disk is full");

// Imports the photos (two or more make a batch), lets their first store land,
// fills the disk under the store and picks a look; the look's name is left in
// `pickedLook`.
void pickALookOnAFullDisk(Driver& driver, const std::vector<fs::path>& photos, StoreLimits& limits,
                          const fs::path& pickedLook) {
    driver.reachProjects();
    driver.importFiles(photos);
    ASSERT_NE(driver.find(QStringLiteral("Preview"), 30s), nullptr) << driver.shownNames();
    driver.settle(1s);
    limits.diskFull = true;
    driver.clickPart(driver.find(QStringLiteral("Editing mode")), QStringLiteral("Looks"));
    PresetCell* tile = lookTile(driver);
    ASSERT_NE(tile, nullptr) << driver.shownNames();
    std::ofstream(pickedLook) << tile->accessibleName().toStdString();
    driver.click(tile);
    ASSERT_TRUE(driver.waitUntil([] { return showsText(kToldFull); }, 20s)) << driver.shownNames();
    driver.click(driver.find(QStringLiteral("OK")));
    driver.settle(1s);
    EXPECT_FALSE(showsText(kToldFull)) << "told once, though the store was tried again";
    EXPECT_NE(driver.find(QStringLiteral("Preview")), nullptr) << "the editor stays open with the edit";
}

// The closing message shows once the window is gone: it is read and answered
// from its own loop, and left in `told`, as the launch runs in a process of its own.
void answerTheClosingMessage(const fs::path& told) {
    auto* reader = new QTimer(QApplication::instance());
    QObject::connect(reader, &QTimer::timeout, [reader, told] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(top);
            if (!box || !box->isVisible() || box->buttons().isEmpty()) continue;
            std::ofstream(told) << box->text().toStdString() << '\n' << box->informativeText().toStdString();
            box->buttons().front()->click();
            reader->stop();
        }
    });
    reader->start(100);
}

std::vector<ProjectData> storedProjects(const test::TestHome& home) {
    CrashReporter reporter;
    auto stored = projects_store::makeLiveRepository(home.paths(), reporter)->fetchProjects();
    EXPECT_TRUE(stored);
    return stored ? std::move(*stored) : std::vector<ProjectData>{};
}

std::optional<ProjectData> storedProject(const test::TestHome& home) {
    CrashReporter reporter;
    const auto stored = projects_store::makeLiveRepository(home.paths(), reporter)->fetchProjects();
    EXPECT_TRUE(stored && stored->size() == 1u);
    return stored && stored->size() == 1u ? std::optional(stored->front()) : std::nullopt;
}

std::string readText(const fs::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

TEST(FullStoreJourney, ALookPickedOnAFullDiskIsToldKeptAndStoredOnceThereIsRoom) {
    test::TestHome home;
    const fs::path photo = home.paths().pictures() / "Harbour.jpg";
    writePhoto(photo);
    const fs::path pickedLook = home.root() / "picked-look.txt";
    auto limits = std::make_shared<StoreLimits>();
    launchWithStoreLimits(limits, [&](Driver& driver) {
        pickALookOnAFullDisk(driver, {photo}, *limits, pickedLook);
        // Room again: leaving the editor stores the look.
        limits->diskFull = false;
        driver.click(QStringLiteral("Back"));
        driver.settle(2s);
        EXPECT_FALSE(showsText(QStringLiteral("could not be saved"))) << driver.shownNames();
        driver.quit();
    });
    const std::string look = readText(pickedLook);
    ASSERT_FALSE(look.empty());
    const auto stored = storedProject(home);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->filterDataName, look) << "the next launch reads the look";
}

TEST(FullStoreJourney, QuittingWhileTheDiskIsStillFullIsToldBeforeTheProgramCloses) {
    test::TestHome home;
    const fs::path photo = home.paths().pictures() / "Harbour.jpg";
    writePhoto(photo);
    const fs::path pickedLook = home.root() / "picked-look.txt";
    const fs::path toldAtQuit = home.root() / "told-at-quit.txt";
    auto limits = std::make_shared<StoreLimits>();
    launchWithStoreLimits(limits, [&](Driver& driver) {
        pickALookOnAFullDisk(driver, {photo}, *limits, pickedLook);
        answerTheClosingMessage(toldAtQuit);
        driver.quit();
    });
    const std::string told = readText(toldAtQuit);
    EXPECT_NE(told.find(kToldFull.toStdString()), std::string::npos) << told;
    EXPECT_NE(told.find("lost"), std::string::npos) << told;
    const auto stored = storedProject(home);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->filterDataName, std::nullopt);
}

// Ended from outside, as a termination signal ends it: the quit closes the
// window, whose closing asks for a quit of its own, and the member's look
// that the full store refused is still told before the program closes.
TEST(FullStoreJourney, ABatchMembersLookRefusedAtASignalledQuitIsToldBeforeTheProgramCloses) {
    test::TestHome home;
    const fs::path first = home.paths().pictures() / "Harbour.jpg", second = home.paths().pictures() / "Quay.jpg";
    writePhoto(first);
    writePhoto(second);
    const fs::path pickedLook = home.root() / "picked-look.txt";
    const fs::path toldAtQuit = home.root() / "told-at-quit.txt";
    auto limits = std::make_shared<StoreLimits>();
    launchWithStoreLimits(limits, [&](Driver& driver) {
        pickALookOnAFullDisk(driver, {first, second}, *limits, pickedLook);
        answerTheClosingMessage(toldAtQuit);
        QTimer::singleShot(0, QApplication::instance(), [] { QCoreApplication::quit(); });
        QApplication::exec();
    });
    const std::string told = readText(toldAtQuit);
    EXPECT_NE(told.find(kToldFull.toStdString()), std::string::npos) << told;
    EXPECT_NE(told.find("lost"), std::string::npos) << told;
    const auto stored = storedProjects(home);
    ASSERT_EQ(stored.size(), 2u);
    for (const ProjectData& member : stored) EXPECT_EQ(member.filterDataName, std::nullopt);
}

} // namespace
} // namespace tw::journey
