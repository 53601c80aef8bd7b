// What a person made is there again, in the same order, the next time the program starts.
#include "Journeys/JourneyDriver.h"

#include "Support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

// Picks the photos in one go; `whileOpen` runs in the editor they open in before it is left.
void importPhotos(Driver& driver, const std::vector<fs::path>& photos, const std::function<void()>& whileOpen = {}) {
    driver.click(QStringLiteral("New Project"));
    driver.chooseMenuEntry(QStringLiteral("Photos"));
    driver.chooseFiles(photos);
    ASSERT_NE(driver.find(QStringLiteral("Export"), 60s), nullptr) << driver.shownNames();
    driver.settle(500ms);
    if (whileOpen) whileOpen();
    driver.click(QStringLiteral("Back"));
    ASSERT_TRUE(driver.waitUntil([&] { return driver.isShown(QStringLiteral("New Project")); })) << driver.shownNames();
}

// Shows the looks row's category where `tile` is, clicking through the categories.
void showCategoryOf(Driver& driver, const QString& tile) {
    for (int i = 0; i < 8 && !driver.waitUntil([&] { return driver.isShown(tile); }, 1s); ++i)
        driver.click(QStringLiteral("Next category"));
    ASSERT_TRUE(driver.isShown(tile)) << driver.shownNames();
}

// Grades the photo open in the editor with a look and keeps that grade as a
// preset under `name`, through the editor's Save Preset card.
void saveLookAsPreset(Driver& driver, const QString& look, const QString& name) {
    showCategoryOf(driver, look);
    driver.click(driver.find(look));
    driver.settle(500ms);
    // The editor's own button; the card it opens is named the same, as is its Save button.
    driver.click(QStringLiteral("Save Preset"));
    QWidget* card = driver.findPanel(QStringLiteral("Save Preset"));
    ASSERT_NE(card, nullptr);
    QWidget* field = driver.findControl(QStringLiteral("Preset name"), QAccessible::EditableText, card);
    ASSERT_NE(field, nullptr);
    driver.click(field);
    driver.type(field, name);
    driver.click(driver.findControl(QStringLiteral("Save Preset"), QAccessible::Button, card));
    // The card closes and the new preset's tile shows in the looks row.
    ASSERT_TRUE(driver.waitUntil([&] { return !driver.isShown(QStringLiteral("Preset name")) && driver.isShown(name); }))
        << driver.shownNames();
}

// The tiles of these presets in the looks row, left to right.
std::vector<QString> presetTiles(Driver& driver, const std::vector<QString>& names) {
    std::vector<std::pair<int, QString>> tiles;
    for (const QString& name : names)
        for (QWidget* tile : driver.allVisible(name)) tiles.emplace_back(tile->mapTo(&driver.window(), QPoint(0, 0)).x(), name);
    std::ranges::sort(tiles);
    std::vector<QString> ordered;
    for (const auto& tile : tiles) ordered.push_back(tile.second);
    return ordered;
}

// Each launch runs in a process of its own, so what one saw is handed to the next in a file.
void writeLines(const fs::path& file, const std::vector<QString>& lines) {
    std::ofstream out(file);
    for (const auto& line : lines) out << line.toStdString() << '\n';
}

std::vector<QString> readLines(const fs::path& file) {
    std::vector<QString> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(QString::fromStdString(line));
    return lines;
}

TEST(RelaunchJourney, TwoProjectsABatchAndTwoPresetsComeBackInTheirOrder) {
    test::TestHome home;
    const fs::path pictures = home.paths().pictures();
    // Of different sizes, so each project's card reads differently.
    writePhoto(pictures / "Small.jpg", 600, 400);
    writePhoto(pictures / "Large.jpg", 1600, 1000);
    writePhoto(pictures / "B1.jpg");
    writePhoto(pictures / "B2.jpg");
    const std::vector<QString> presets{QStringLiteral("Dusk"), QStringLiteral("Autumn")};

    const fs::path seen = home.root() / "cards-seen.txt";
    const fs::path presetsSeen = home.root() / "presets-seen.txt";
    launch([&](Driver& driver) {
        driver.reachProjects();
        importPhotos(driver, {pictures / "Small.jpg"}, [&] {
            saveLookAsPreset(driver, QStringLiteral("Mirage"), presets[0]);
            saveLookAsPreset(driver, QStringLiteral("October"), presets[1]);
            std::vector<QString> tiles;
            ASSERT_TRUE(driver.waitUntil([&] { return (tiles = presetTiles(driver, presets)).size() == 2; }))
                << driver.shownNames();
            writeLines(presetsSeen, tiles);
        });
        importPhotos(driver, {pictures / "Large.jpg"});
        importPhotos(driver, {pictures / "B1.jpg", pictures / "B2.jpg"});
        std::vector<QString> before;
        ASSERT_TRUE(driver.waitUntil([&] { return (before = driver.projectCards()).size() == 3; })) << driver.shownNames();
        // The newest first, the batch among them.
        EXPECT_TRUE(before[0].startsWith(QStringLiteral("Batch 1"))) << before[0].toStdString();
        writeLines(seen, before);
    });
    ASSERT_EQ(readLines(seen).size(), 3u);
    ASSERT_EQ(readLines(presetsSeen).size(), 2u);

    launch([&](Driver& driver) {
        driver.reachProjects();
        std::vector<QString> after;
        ASSERT_TRUE(driver.waitUntil([&] { return (after = driver.projectCards()).size() == 3; })) << driver.shownNames();
        EXPECT_EQ(after, readLines(seen));
        // The presets are there in any photo's editor: the oldest project's, last in the grid.
        driver.click(driver.find(after.back()));
        ASSERT_NE(driver.find(QStringLiteral("Export"), 60s), nullptr) << driver.shownNames();
        showCategoryOf(driver, presets[0]);
        std::vector<QString> tiles;
        EXPECT_TRUE(driver.waitUntil([&] { return (tiles = presetTiles(driver, presets)) == readLines(presetsSeen); }))
            << driver.shownNames();
    });
}

} // namespace
} // namespace tw::journey
