// What a person made is there again, in the same order, the next time the program starts.
#include "Journeys/JourneyDriver.h"

#include "Support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

void importPhotos(Driver& driver, const std::vector<fs::path>& photos) {
    driver.click(QStringLiteral("New Project"));
    driver.chooseMenuEntry(QStringLiteral("Photos"));
    driver.chooseFiles(photos);
    ASSERT_NE(driver.find(QStringLiteral("Export"), 60s), nullptr) << driver.shownNames();
    driver.settle(500ms);
    driver.click(QStringLiteral("Back"));
    ASSERT_TRUE(driver.waitUntil([&] { return driver.isShown(QStringLiteral("New Project")); })) << driver.shownNames();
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

TEST(RelaunchJourney, TwoProjectsAndABatchComeBackInTheirOrder) {
    test::TestHome home;
    const fs::path pictures = home.paths().pictures();
    // Of different sizes, so each project's card reads differently.
    writePhoto(pictures / "Small.jpg", 600, 400);
    writePhoto(pictures / "Large.jpg", 1600, 1000);
    writePhoto(pictures / "B1.jpg");
    writePhoto(pictures / "B2.jpg");

    const fs::path seen = home.root() / "cards-seen.txt";
    launch([&](Driver& driver) {
        driver.reachProjects();
        importPhotos(driver, {pictures / "Small.jpg"});
        importPhotos(driver, {pictures / "Large.jpg"});
        importPhotos(driver, {pictures / "B1.jpg", pictures / "B2.jpg"});
        std::vector<QString> before;
        ASSERT_TRUE(driver.waitUntil([&] { return (before = driver.projectCards()).size() == 3; })) << driver.shownNames();
        // The newest first, the batch among them.
        EXPECT_TRUE(before[0].startsWith(QStringLiteral("Batch 1"))) << before[0].toStdString();
        writeLines(seen, before);
    });
    ASSERT_EQ(readLines(seen).size(), 3u);

    launch([&](Driver& driver) {
        driver.reachProjects();
        std::vector<QString> after;
        ASSERT_TRUE(driver.waitUntil([&] { return (after = driver.projectCards()).size() == 3; })) << driver.shownNames();
        EXPECT_EQ(after, readLines(seen));
    });
}

} // namespace
} // namespace tw::journey
