// Three photos picked together, graded as one batch and exported in one go.
#include "Journeys/JourneyDriver.h"

#include "Support/TestHome.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <gtest/gtest.h>

#include <filesystem>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

QMessageBox* openQuestion() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

TEST(BatchExportJourney, ALookPastedToAllIsExportedOncePerPhoto) {
    test::TestHome home;
    const fs::path pictures = home.paths().pictures();
    const std::vector<fs::path> photos{pictures / "A.jpg", pictures / "B.jpg", pictures / "C.jpg"};
    for (const auto& photo : photos) writePhoto(photo);

    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.click(QStringLiteral("New Project"));
        driver.chooseMenuEntry(QStringLiteral("Photos"));
        driver.chooseFiles(photos);
        // One pick of three is one batch, opened on its first photo.
        QWidget* first = driver.find(QStringLiteral("Photo 1 of 3, open, cover"), 60s);
        ASSERT_NE(first, nullptr) << driver.shownNames();
        driver.click(driver.find(QStringLiteral("Mirage")));
        driver.settle(1s);
        driver.rightClick(first);
        driver.chooseMenuEntry(QStringLiteral("Copy Grade"));
        driver.rightClick(driver.find(QStringLiteral("Photo 2 of 3")));
        driver.chooseMenuEntry(QStringLiteral("Paste to All Photos"));
        QMessageBox* question = nullptr;
        ASSERT_TRUE(driver.waitUntil([&] { return (question = openQuestion()) != nullptr; })) << driver.shownNames();
        driver.click(driver.find(QStringLiteral("Paste to All Photos"), question));
        driver.settle(1s);

        driver.click(driver.find(QStringLiteral("Export")));
        // In a batch the export button offers the one photo shown as well as all of them.
        EXPECT_TRUE(driver.menuOffers(QStringLiteral("Export This Photo")));
        driver.chooseMenuEntry(QStringLiteral("Export All 3 Photos"));
        driver.click(driver.find(QStringLiteral("Export 3 photos")));
        ASSERT_TRUE(driver.waitUntil([&] { return filesIn(pictures).size() == 6 && driver.isShown(QStringLiteral("Done")); },
                                     90s))
            << driver.shownNames();
        // The summary counts what was written.
        EXPECT_TRUE(driver.waitUntil([] {
            return showsText(QStringLiteral("All exported")) && showsText(QStringLiteral("All 3 photos saved"));
        })) << driver.shownNames();
        driver.settle(1s);
    });

    const auto files = filesIn(pictures);
    ASSERT_EQ(files.size(), 6u) << "three photos and one export of each";
    std::vector<QImage> exported;
    for (const auto& file : files)
        if (std::ranges::find(photos, file) == photos.end()) exported.emplace_back(QString::fromStdString(file.string()));
    ASSERT_EQ(exported.size(), 3u);
    const QImage original(QString::fromStdString(photos[0].string()));
    for (const QImage& image : exported) {
        ASSERT_FALSE(image.isNull());
        ASSERT_EQ(image.size(), original.size());
        // Each carries the look: apart from the original, alike to each other.
        EXPECT_GT(difference(image.convertToFormat(QImage::Format_RGB32), original.convertToFormat(QImage::Format_RGB32)), 3.0);
        EXPECT_LT(difference(image.convertToFormat(QImage::Format_RGB32), exported[0].convertToFormat(QImage::Format_RGB32)), 1.5);
    }
}

} // namespace
} // namespace tw::journey
