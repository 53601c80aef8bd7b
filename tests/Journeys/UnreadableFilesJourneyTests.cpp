// The program's own files found damaged at launch: each is kept for the person
// and said once, one notice at a time; and the projects screen that names a
// library it could not open keeps its words inside the window.
#include "Journeys/JourneyDriver.h"

#include "Platform/Foundation/FileIO.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TestHome.h"

#include <QApplication>
#include <QLabel>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

void damage(const fs::path& file) {
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(writeFileAtomically(file, std::string_view("{\"cut short")));
}

TEST(UnreadableFilesJourney, DamagedSettingsBatchesAndPresetsAreEachSaidOnceInTurn) {
    test::TestHome home;
    const AppPaths& paths = home.paths();
    damage(paths.userDefaultsFile());
    damage(paths.applicationSupport() / "batches.json");
    damage(paths.applicationSupport() / "presets.store");
    const QString titles[] = {QStringLiteral("Your settings could not be read"),
                              QStringLiteral("Your presets could not be read"),
                              QStringLiteral("Your batches could not be read")};
    launch([&](Driver& driver) {
        // The settings start afresh, so the first launch's screens come first.
        driver.reachProjects();
        for (std::size_t i = 0; i < std::size(titles); ++i) {
            SCOPED_TRACE(titles[i].toStdString());
            ASSERT_TRUE(driver.waitUntil([&] { return showsText(titles[i]); }, 30s)) << driver.shownNames();
            // One at a time: the next waits until this one is read.
            for (std::size_t j = 0; j < std::size(titles); ++j) {
                if (j != i) {
                    EXPECT_FALSE(showsText(titles[j]));
                }
            }
            driver.click(QStringLiteral("OK"));
            ASSERT_TRUE(driver.waitUntil([&] { return !showsText(titles[i]); }, 10s));
        }
        driver.settle(1s);
        for (const QString& title : titles) EXPECT_FALSE(showsText(title)) << "said once";
    });
    // The damaged settings were kept beside the fresh ones, not overwritten.
    bool kept = false;
    for (const fs::path& file : filesIn(paths.userDefaultsFile().parent_path()))
        kept = kept || file.filename().string().starts_with("UserDefaults.json.corrupt-");
    EXPECT_TRUE(kept);
}

// At the default window size, the text that names a library that could not be
// opened wraps inside the window, even where the path of its file is far wider
// than the window and has no space or dash to break at (it breaks after a slash).
TEST(UnreadableFilesJourney, TheLibraryThatCouldNotBeOpenedIsNamedInsideTheWindow) {
    test::TestHome home;
    fs::path deep = home.root();
    for (int i = 0; i < 10; ++i) deep /= "photosfromtheharbourtrip";
    fs::create_directories(deep);
    const test::ScopedEnvironment deepHome("TINTWELL_HOME", deep.string());
    const AppPaths paths = AppPaths::underRoot(deep, test::builtResourceRoot());
    AppPaths::setShared(paths); // the home puts its own back when it goes
    const fs::path store = paths.applicationSupport() / "default.store";
    fs::create_directories(store.parent_path());
    ASSERT_TRUE(writeFileAtomically(store, std::string(8192, 'x')));
    launch([&](Driver& driver) {
        driver.reachProjects();
        QLabel* named = nullptr;
        ASSERT_TRUE(driver.waitUntil(
            [&] {
                for (QWidget* widget : QApplication::allWidgets()) {
                    auto* label = qobject_cast<QLabel*>(widget);
                    if (label && label->isVisible() && label->text().contains(QStringLiteral("default.store")) &&
                        label->window() == &driver.window())
                        named = label;
                }
                return named != nullptr;
            },
            30s))
            << driver.shownNames();
        driver.settle(500ms);
        const QRect box(named->mapTo(named->window(), QPoint(0, 0)), named->size());
        EXPECT_GE(box.left(), 0);
        EXPECT_LE(box.right(), named->window()->width());
        // Each line as the label lays it out fits the label: a line wider than
        // it is drawn centred and cut off at both sides.
        const qreal width = named->contentsRect().width();
        QTextLayout layout(named->text(), named->font());
        QTextOption wrapping;
        wrapping.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(wrapping);
        qreal widest = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            widest = std::max(widest, line.naturalTextWidth());
        }
        layout.endLayout();
        EXPECT_LE(widest, width) << "a line runs past the window's edges";
    });
}

} // namespace
} // namespace tw::journey
