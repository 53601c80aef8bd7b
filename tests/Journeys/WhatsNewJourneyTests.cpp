// What's new after an update, for a feature that has a carousel: the slides
// come from the program's resources (here a test bundle's), turn on their own
// time, by the carousel's buttons and by a drag, and the capabilities beside
// them read as bullets.
#include "Journeys/JourneyDriver.h"

#include "Platform/Foundation/Bundle.h"
#include "Support/TemporaryDirectory.h"
#include "Support/TestHome.h"

#include <QApplication>
#include <QSet>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

// The built bundle at a version of our choosing, with the stabilisation feature's slides.
class BundleWithSlides {
public:
    BundleWithSlides() {
        for (const auto& entry : fs::directory_iterator(test::builtResourceRoot()))
            if (entry.path().filename() != "Info.json")
                fs::create_directory_symlink(entry.path(), root() / entry.path().filename());
        std::ofstream(root() / "stabilization.slides.json") << R"([
  {"video": "NoSuchClip", "caption": "Steady shots", "duration": 2.0},
  {"video": "BatchDemo", "caption": "A whole batch", "duration": 30.0},
  {"video": "NoSuchClip", "caption": "Crop kept small", "duration": 30.0}
])";
        setVersion("0.1.0");
    }
    ~BundleWithSlides() { Bundle::setMainResourceRootOverride(std::nullopt); }

    void setVersion(const std::string& version) {
        std::ofstream(root() / "Info.json") << R"({
  "CFBundleName": "Tintwell",
  "CFBundleIdentifier": "app.tintwell.Tintwell",
  "CFBundleShortVersionString": ")" << version << R"(",
  "AppGroupIdentifier": "group.tintwell"
})";
        // The bundle reads its dictionary when it is set.
        Bundle::setMainResourceRootOverride(root());
    }
    fs::path root() const { return folder_.path(); }

private:
    test::TemporaryDirectory folder_{"tintwell-slides-bundle"};
};

QRect rectInWindow(Driver& driver, QWidget* widget) {
    return QRect(widget->mapTo(&driver.window(), QPoint(0, 0)), widget->size());
}

TEST(WhatsNewJourney, AfterAnUpdateTheSlidesTurnOnTimeByTheirButtonsAndByADrag) {
    BundleWithSlides bundle;
    test::TestHome home(bundle.root());
    // The first launch is not an update: no what's new.
    launch([](Driver& driver) {
        driver.reachProjects();
        EXPECT_FALSE(driver.isShown(QStringLiteral("Next slide")));
    });
    bundle.setVersion("0.2.0");
    launch([](Driver& driver) {
        ASSERT_NE(driver.find(QStringLiteral("Next slide"), 30s), nullptr) << driver.shownNames();
        EXPECT_TRUE(driver.isShown(QStringLiteral("Steady shots")));
        // The first slide's two seconds, then the next slides in.
        ASSERT_TRUE(driver.waitUntil([&] { return driver.isShown(QStringLiteral("A whole batch")); }, 6s));
        driver.settle(600ms);
        EXPECT_FALSE(driver.isShown(QStringLiteral("Steady shots"))) << "the first slide stayed after the slide";

        driver.click(QStringLiteral("Next slide"));
        driver.settle(600ms);
        EXPECT_TRUE(driver.isShown(QStringLiteral("Crop kept small")));
        EXPECT_FALSE(driver.isShown(QStringLiteral("A whole batch")));
        driver.click(QStringLiteral("Previous slide"));
        driver.settle(600ms);
        EXPECT_TRUE(driver.isShown(QStringLiteral("A whole batch")));

        // A drag to the left across the clip brings the next one.
        const QRect page = rectInWindow(driver, driver.find(QStringLiteral("A whole batch")));
        driver.dragThroughWindow(page.center() + QPoint(page.width() / 4, 0),
                                 page.center() - QPoint(page.width() / 4, 0), 10);
        driver.settle(600ms);
        EXPECT_TRUE(driver.isShown(QStringLiteral("Crop kept small")));
        EXPECT_FALSE(driver.isShown(QStringLiteral("A whole batch")));

        // The stabilisation feature's additions, as bullets beside the carousel.
        EXPECT_TRUE(driver.isShown(QStringLiteral("Spin, motion and zoom blur"))) << driver.shownNames();
        driver.click(QStringLiteral("Got it"));
        EXPECT_TRUE(driver.waitUntil([&] { return !driver.isShown(QStringLiteral("Next slide")); }, 5s));
    });
}

// The sheet holds the keyboard as it comes in: Escape closes it, and Return
// presses its main button; neither reaches the projects screen under it.
TEST(WhatsNewJourney, EscapeClosesTheSheetAndReturnPressesItsButton) {
    BundleWithSlides bundle;
    test::TestHome home(bundle.root());
    launch([](Driver& driver) { driver.reachProjects(); });
    const char* versions[] = {"0.2.0", "0.3.0"};
    for (const int key : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
        SCOPED_TRACE(key == Qt::Key_Escape ? "Escape" : "Return");
        bundle.setVersion(versions[key == Qt::Key_Escape ? 0 : 1]);
        launch([key](Driver& driver) {
            ASSERT_NE(driver.find(QStringLiteral("Next slide"), 30s), nullptr) << driver.shownNames();
            driver.settle(800ms);
            driver.key(key);
            EXPECT_TRUE(driver.waitUntil([&] { return !driver.isShown(QStringLiteral("Next slide")); }, 5s))
                << "the sheet stayed";
            EXPECT_TRUE(driver.isShown(QStringLiteral("New Project"))) << driver.shownNames();
        });
    }
}

// Tab and Shift+Tab go round the sheet's own buttons and never reach the
// projects screen under it, so Escape still closes the sheet after them.
TEST(WhatsNewJourney, TabGoesRoundTheSheetAndEscapeStillClosesIt) {
    BundleWithSlides bundle;
    test::TestHome home(bundle.root());
    launch([](Driver& driver) { driver.reachProjects(); });
    bundle.setVersion("0.2.0");
    launch([](Driver& driver) {
        QWidget* next = driver.find(QStringLiteral("Next slide"), 30s);
        ASSERT_NE(next, nullptr) << driver.shownNames();
        QWidget* behind = driver.find(QStringLiteral("New Project"));
        ASSERT_NE(behind, nullptr);
        // The sheet: the outermost widget around its buttons that is not around the screen under it.
        QWidget* sheet = next;
        while (sheet->parentWidget() && !sheet->parentWidget()->isAncestorOf(behind)) sheet = sheet->parentWidget();
        driver.settle(800ms);
        QSet<QWidget*> visited;
        for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
            for (int press = 0; press < 12; ++press) {
                driver.key(Qt::Key_Tab, modifiers);
                QWidget* focused = QApplication::focusWidget();
                ASSERT_TRUE(focused && sheet->isAncestorOf(focused))
                    << "Tab left the sheet at press " << press << " for "
                    << (focused ? focused->accessibleName().toStdString() : std::string("nothing"));
                visited.insert(focused);
            }
        }
        EXPECT_GE(visited.size(), 3) << "Tab did not move between the sheet's buttons";
        driver.key(Qt::Key_Escape);
        EXPECT_TRUE(driver.waitUntil([&] { return !driver.isShown(QStringLiteral("Next slide")); }, 5s))
            << "Escape no longer closed the sheet";
        EXPECT_TRUE(driver.isShown(QStringLiteral("New Project"))) << driver.shownNames();
    });
}

} // namespace
} // namespace tw::journey
