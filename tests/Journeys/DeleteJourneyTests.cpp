// What a person deletes is gone: an imported look, a preset and a project,
// each from its store and from the disk, and a relaunch shows none of them.
#include "Journeys/JourneyDriver.h"

#include "Support/TestHome.h"

#include <QAccessible>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

// A 2-point table that lifts red; no built-in look has its name.
void writeEmberLook(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file);
    out << "TITLE \"Ember\"\nLUT_3D_SIZE 2\n";
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r) out << 0.6 + 0.4 * r << ' ' << 0.5 * g << ' ' << 0.5 * b << '\n';
}

// From the first category forwards, until the tile shows.
void showCategoryOf(Driver& driver, const QString& tile) {
    for (int i = 0; i < 12 && !driver.isShown(tile); ++i) {
        QWidget* previous = driver.visible(QStringLiteral("Previous category"));
        if (!previous || !previous->isEnabled()) break;
        driver.click(previous);
        driver.settle(200ms);
    }
    for (int i = 0; i < 12 && !driver.waitUntil([&] { return driver.isShown(tile); }, 1s); ++i)
        driver.click(QStringLiteral("Next category"));
}

// Holds the tile down until it asks, then confirms its deletion.
void deleteTile(Driver& driver, const QString& tile) {
    QWidget* widget = driver.find(tile);
    ASSERT_NE(widget, nullptr) << driver.shownNames();
    // Through the window: the strip may make its tiles anew while the button is held.
    const QPoint at = widget->mapTo(&driver.window(), widget->rect().center());
    driver.pressThroughWindow(at);
    driver.settle(800ms);
    driver.releaseThroughWindow(at);
    QWidget* confirm = driver.findControl(QStringLiteral("Delete"), QAccessible::Button, nullptr, 5s);
    ASSERT_NE(confirm, nullptr) << driver.shownNames();
    driver.click(confirm);
    ASSERT_TRUE(driver.waitUntil([&] { return !driver.isShown(tile); }, 10s)) << tile.toStdString() << " stays";
}

// The images the program keeps, leaving out its caches (the looks' previews), which come and go.
std::set<fs::path> imagesUnder(const fs::path& folder) {
    std::set<fs::path> images;
    for (const fs::path& file : filesIn(folder)) {
        if (file.string().find("/Caches/") != std::string::npos) continue;
        const auto ext = file.extension().string();
        if (ext == ".jpg" || ext == ".jpeg" || ext == ".png" || ext == ".heic") images.insert(file);
    }
    return images;
}

TEST(DeleteJourney, ADeletedLookPresetAndProjectLeaveNoFileAndNoRowBehind) {
    test::TestHome home;
    const fs::path photo = home.paths().pictures() / "Harbour.jpg";
    writePhoto(photo);
    const fs::path cube = home.root() / "Downloads" / "Ember.cube";
    writeEmberLook(cube);
    const fs::path imported = home.paths().documents() / "Imported";
    const QString preset = QStringLiteral("Keep Ember");
    std::set<fs::path> before;

    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.importFiles({photo});
        ASSERT_NE(driver.find(QStringLiteral("Export"), 30s), nullptr);
        before = imagesUnder(home.root());
        showCategoryOf(driver, QStringLiteral("Import a look"));
        driver.click(QStringLiteral("Import a look"));
        driver.chooseFiles({cube});
        ASSERT_NE(driver.find(QStringLiteral("Ember"), 20s), nullptr);
        ASSERT_TRUE(fs::exists(imported / "Ember.cube"));

        // The look's grade kept as a preset, its thumbnail written beside the store.
        driver.settle(1s);
        driver.click(driver.findControl(QStringLiteral("Save Preset"), QAccessible::Button));
        QWidget* card = driver.findPanel(QStringLiteral("Save Preset"));
        ASSERT_NE(card, nullptr);
        QWidget* field = driver.findControl(QStringLiteral("Preset name"), QAccessible::EditableText, card);
        driver.click(field);
        driver.type(field, preset);
        driver.click(driver.findControl(QStringLiteral("Save Preset"), QAccessible::Button, card));
        ASSERT_TRUE(driver.waitUntil([&] { return !driver.isShown(QStringLiteral("Preset name")); }, 15s));
        // The preset's thumbnail, among the new files the program keeps.
        std::set<fs::path> thumbnails;
        ASSERT_TRUE(driver.waitUntil([&] {
            const auto now = imagesUnder(home.root());
            std::set<fs::path> added;
            std::ranges::set_difference(now, before, std::inserter(added, added.end()));
            thumbnails.clear();
            for (const fs::path& file : added)
                if (file.filename().string().starts_with("preset_")) thumbnails.insert(file);
            return !thumbnails.empty();
        }, 10s)) << "the preset wrote no thumbnail";

        showCategoryOf(driver, QStringLiteral("Ember"));
        deleteTile(driver, QStringLiteral("Ember"));
        EXPECT_FALSE(fs::exists(imported / "Ember.cube")) << "the look's file stays";
        EXPECT_TRUE(fs::exists(cube)) << "the person's own file is not the program's to delete";

        showCategoryOf(driver, preset);
        deleteTile(driver, preset);
        for (const fs::path& thumbnail : thumbnails) EXPECT_FALSE(fs::exists(thumbnail)) << thumbnail;

        driver.click(QStringLiteral("Back"));
        ASSERT_TRUE(driver.waitUntil([&] { return driver.projectCards().size() == 1; }, 30s)) << driver.shownNames();
        // Deleted at once, while the editor's save of the project it left may
        // still be on its way: the delete wins, and the card does not come back.
        driver.rightClick(driver.find(driver.projectCards().front()));
        driver.chooseMenuEntry(QStringLiteral("Delete"));
        ASSERT_TRUE(driver.waitUntil([&] { return driver.projectCards().empty(); }, 10s)) << driver.shownNames();
        EXPECT_TRUE(driver.waitUntil([&] { return imagesUnder(home.paths().documents()).empty(); }, 10s))
            << "the project's copy of the photo stays";
        driver.settle(3s);
        EXPECT_TRUE(driver.projectCards().empty()) << "the deleted project came back: " << driver.shownNames();
        EXPECT_TRUE(imagesUnder(home.paths().documents()).empty()) << "a late save wrote the project's files again";
    });
    EXPECT_TRUE(fs::exists(photo)) << "the library's photo stays";

    // Nothing comes back: no card, and in a new project neither the look nor the preset.
    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.settle(2s);
        EXPECT_TRUE(driver.projectCards().empty()) << driver.shownNames();
        EXPECT_TRUE(imagesUnder(home.paths().documents()).empty());
        driver.importFiles({photo});
        ASSERT_NE(driver.find(QStringLiteral("Export"), 30s), nullptr);
        for (int i = 0; i < 10; ++i) {
            driver.settle(300ms);
            EXPECT_FALSE(driver.isShown(QStringLiteral("Ember")));
            EXPECT_FALSE(driver.isShown(preset));
            driver.click(QStringLiteral("Next category"));
        }
    });
}

} // namespace
} // namespace tw::journey
