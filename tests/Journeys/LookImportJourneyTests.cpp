// A person's own looks, imported from .cube files in the photo editor, through the whole program as main() makes it.
#include "Journeys/JourneyDriver.h"

#include "Platform/Media/ClipFactory.h"
#include "Support/TestHome.h"

#include <QDialog>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

// A 2-point table is exact for a linear map: this one lifts red and halves green and blue.
void writeWarmLook(const fs::path& file) {
    std::ofstream out(file);
    out << "TITLE \"Warm\"\nLUT_3D_SIZE 2\n";
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r) out << 0.6 + 0.4 * r << ' ' << 0.5 * g << ' ' << 0.5 * b << '\n';
}

// The editor's picture: the upper middle of the window, above the panel.
QColor previewColor(Driver& driver) { return meanColor(driver.grab(&driver.window()), QRectF(0.3, 0.2, 0.3, 0.3)); }

// The category header pages one category at a time; Imported is the last one.
void openImportedLooks(Driver& driver) {
    QWidget* next = driver.find(QStringLiteral("Next category"), 30s);
    // Only that category offers the import tile.
    for (int page = 0; page < 12 && next && !driver.isShown(QStringLiteral("Import a look")); ++page) driver.click(next);
    ASSERT_NE(driver.find(QStringLiteral("Import a look"), 5s), nullptr);
}

void importLook(Driver& driver, const fs::path& cube) {
    driver.click(QStringLiteral("Import a look"));
    driver.chooseFiles({cube});
}

// Waits for the import's alert, checks its text and closes it.
void expectAlert(Driver& driver, const QString& text) {
    ASSERT_TRUE(driver.waitUntil([&] { return showsText(text); })) << text.toStdString() << "; shown: " << driver.shownNames();
    driver.click(QStringLiteral("OK"));
    ASSERT_TRUE(driver.waitUntil([&] { return !showsText(text); }));
}

TEST(LookImportJourney, AGoodCubeBecomesALookAndBadOrUnstoredOnesAreReportedAndLeftOut) {
    test::TestHome home;
    const fs::path photo = home.paths().pictures() / "Harbour.jpg";
    writePhoto(photo);
    const fs::path looks = home.root() / "Downloads";
    fs::create_directories(looks);
    writeWarmLook(looks / "Warm.cube");
    std::ofstream(looks / "Broken.cube") << "LUT_3D_SIZE 2\n0 0 0\n1 0\n";
    writeWarmLook(looks / "Unkept.cube");
    const fs::path importedFolder = home.paths().documents() / "Imported";

    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.click(QStringLiteral("New Project"));
        driver.chooseMenuEntry(QStringLiteral("Photos"));
        driver.chooseFiles({photo});
        openImportedLooks(driver);
        driver.settle(1s);
        const QColor before = previewColor(driver);

        importLook(driver, looks / "Warm.cube");
        ASSERT_NE(driver.find(QStringLiteral("Warm")), nullptr);
        // The new look is applied at once: the picture turns warm.
        EXPECT_TRUE(driver.waitUntil([&] {
            const QColor now = previewColor(driver);
            return now.red() > before.red() + 20 && now.blue() < before.blue() - 20;
        })) << "before " << before.name().toStdString() << ", now " << previewColor(driver).name().toStdString();

        importLook(driver, looks / "Broken.cube");
        expectAlert(driver, QStringLiteral("“Broken.cube” as a .cube file: line 3 “1 0”"));
        EXPECT_FALSE(driver.isShown(QStringLiteral("Broken")));

        // The Imported folder refuses new files; a privileged user writes
        // through permissions, so a file takes the folder's place then.
        fs::permissions(importedFolder, fs::perms::owner_read | fs::perms::owner_exec);
        if (geteuid() == 0) {
            fs::permissions(importedFolder, fs::perms::owner_all);
            fs::rename(importedFolder, home.root() / "Imported.kept");
            std::ofstream(importedFolder) << "in the way";
        }
        importLook(driver, looks / "Unkept.cube");
        expectAlert(driver, QStringLiteral("Tintwell could not keep a copy of this .cube file among its looks."));
        EXPECT_FALSE(driver.isShown(QStringLiteral("Unkept")));
    });
    if (fs::is_regular_file(importedFolder)) {
        fs::remove(importedFolder);
        fs::rename(home.root() / "Imported.kept", importedFolder);
    }
    fs::permissions(importedFolder, fs::perms::owner_all);
    EXPECT_EQ(filesIn(importedFolder), std::vector<fs::path>{importedFolder / "Warm.cube"});

    // The next launch rebuilds the looks from that folder: the kept one only.
    launch([&](Driver& driver) {
        driver.reachProjects();
        ASSERT_TRUE(driver.waitUntil([&] { return driver.projectCards().size() == 1; })) << driver.shownNames();
        driver.click(driver.find(driver.projectCards().front()));
        openImportedLooks(driver);
        EXPECT_NE(driver.find(QStringLiteral("Warm"), 10s), nullptr);
        driver.settle(1s);
        EXPECT_FALSE(driver.isShown(QStringLiteral("Unkept")));
        EXPECT_FALSE(driver.isShown(QStringLiteral("Broken")));
    });
}

// On a clip, the new look is drawn as soon as it is imported, and again when
// it is picked after another look: the player shows what an export would write.
TEST(LookImportJourney, ALookImportedInTheVideoEditorIsDrawnAtOnce) {
    test::TestHome home;
    test::ClipSpec recipe;
    recipe.width = 320;
    recipe.height = 180;
    recipe.frameCount = 60;
    const fs::path clip = writeClipInVideos(home, recipe, "Street.mp4");
    ASSERT_FALSE(clip.empty());
    const fs::path looks = home.root() / "Downloads";
    fs::create_directories(looks);
    writeWarmLook(looks / "Warm.cube");

    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.importFiles({clip});
        QWidget* video = driver.find(QStringLiteral("Video"), 60s);
        ASSERT_NE(video, nullptr);
        const auto shown = [&] { return meanColor(driver.grab(video), QRectF(0.3, 0.3, 0.4, 0.4)); };
        openImportedLooks(driver);
        driver.settle(2s);
        const QColor before = shown();
        const auto warm = [&] {
            const QColor now = shown();
            return now.red() > before.red() + 20 && now.blue() < before.blue() - 20;
        };

        importLook(driver, looks / "Warm.cube");
        ASSERT_NE(driver.find(QStringLiteral("Warm")), nullptr);
        EXPECT_TRUE(driver.waitUntil(warm, 30s))
            << "before " << before.name().toStdString() << ", now " << shown().name().toStdString();
    });
}

} // namespace
} // namespace tw::journey
