// Moving between the photos of a batch through its strip, through the whole program as main() makes it.
#include "Journeys/JourneyDriver.h"

#include "Platform/Foundation/FileIO.h"
#include "Support/TestHome.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <gtest/gtest.h>

#include <filesystem>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

struct Shot {
    const char* file;
    QColor colour;
};

const Shot kShots[] = {{"Red.jpg", QColor(200, 40, 40)}, {"Green.jpg", QColor(40, 180, 60)},
                       {"Blue.jpg", QColor(40, 60, 200)}};

// A photo of one colour, with a faint ramp so it is not a flat file.
void writeColourPhoto(const fs::path& file, const QColor& colour) {
    QImage image(900, 600, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, colour.lighter(95 + 10 * x / image.width()));
    ASSERT_TRUE(image.save(QString::fromStdString(file.string()), nullptr, 92)) << file;
}

// Exposure raised a third of its slider in the Adjust tab, dragged as a person does.
void raiseExposure(Driver& driver) {
    driver.clickPart(driver.find(QStringLiteral("Editing mode")), QStringLiteral("Adjust"));
    driver.click(driver.findControl(QStringLiteral("Exposure"), QAccessible::Button));
    QWidget* exposure = driver.findControl(QStringLiteral("Exposure"), QAccessible::Slider);
    ASSERT_NE(exposure, nullptr) << driver.shownNames();
    const QPoint from = exposure->rect().center();
    driver.drag(exposure, from, from + QPoint(exposure->width() / 3, 0));
}

// Which of the batch's photos the preview's middle shows, or -1 for none of them.
int shownShot(Driver& driver) {
    QWidget* preview = driver.visible(QStringLiteral("Preview"));
    if (!preview) return -1;
    const QColor seen = meanColor(driver.grab(preview), QRectF(0.4, 0.4, 0.2, 0.2));
    for (int i = 0; i < 3; ++i) {
        const QColor& c = kShots[i].colour;
        if (std::abs(seen.red() - c.red()) + std::abs(seen.green() - c.green()) + std::abs(seen.blue() - c.blue()) < 60)
            return i;
    }
    return -1;
}

// The strip's tile of a photo, whatever else its name tells ("open", "cover").
QWidget* stripTile(int index) {
    const QString name = QStringLiteral("Photo %1 of 3").arg(index + 1);
    for (QWidget* w : QApplication::allWidgets())
        if (w->isVisible() && (w->accessibleName() == name || w->accessibleName().startsWith(name + QStringLiteral(", "))))
            return w;
    return nullptr;
}

// The three shots written into the home's pictures folder, in their order.
std::vector<fs::path> writeShots(const test::TestHome& home) {
    const fs::path pictures = home.paths().pictures();
    fs::create_directories(pictures);
    std::vector<fs::path> photos;
    for (const Shot& shot : kShots) {
        photos.push_back(pictures / shot.file);
        writeColourPhoto(photos.back(), shot.colour);
    }
    return photos;
}

TEST(BatchSwitchJourney, TheStripShowsEachPhotoAndNeverThePreviousOneOnceSwitched) {
    test::TestHome home;
    const std::vector<fs::path> photos = writeShots(home);

    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.click(QStringLiteral("New Project"));
        driver.chooseMenuEntry(QStringLiteral("Photos"));
        driver.chooseFiles(photos);
        ASSERT_NE(driver.find(QStringLiteral("Photo 1 of 3, open, cover"), 60s), nullptr) << driver.shownNames();
        ASSERT_TRUE(driver.waitUntil([&] { return shownShot(driver) == 0; }, 30s)) << "the first photo never showed";

        // Forwards, backwards and across: each switch shows its photo, and
        // the picture holds on it while the program settles.
        for (int target : {1, 2, 0, 2, 1}) {
            SCOPED_TRACE(kShots[target].file);
            const int previous = shownShot(driver);
            QWidget* tile = stripTile(target);
            ASSERT_NE(tile, nullptr) << driver.shownNames();
            driver.click(tile);
            ASSERT_TRUE(driver.waitUntil([&] { return shownShot(driver) == target; }, 30s))
                << "the preview shows photo " << shownShot(driver) + 1;
            for (int look = 0; look < 15; ++look) {
                driver.settle(100ms);
                const int now = shownShot(driver);
                ASSERT_EQ(now, target) << "the preview went back to photo " << previous + 1 << " after the switch";
            }
        }
    });
}

// The card of the batch on the projects screen (not its caption, named the same); null when none shows.
QWidget* batchCard(Driver& driver) {
    for (const QString& name : driver.projectCards())
        if (!name.startsWith(QStringLiteral("Project, "))) return driver.findPanel(name, 0ms);
    return nullptr;
}

int colourDistance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The batch's card wears the grade given in its editor, and still does after a relaunch.
TEST(BatchSwitchJourney, TheBatchCardShowsItsGradeAlsoAfterARelaunch) {
    test::TestHome home;
    const std::vector<fs::path> photos = writeShots(home);
    const QRectF middle(0.35, 0.35, 0.3, 0.3);
    // The cover brightened: redder than the red photo and well away from it, and not the empty card's black.
    const auto wearsTheGrade = [](const QColor& c) {
        return c.red() > kShots[0].colour.red() && colourDistance(c, kShots[0].colour) > 40;
    };

    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.importFiles(photos);
        ASSERT_NE(driver.find(QStringLiteral("Photo 1 of 3, open, cover"), 60s), nullptr) << driver.shownNames();
        ASSERT_TRUE(driver.waitUntil([&] { return shownShot(driver) == 0; }, 30s));
        ASSERT_NO_FATAL_FAILURE(raiseExposure(driver));
        ASSERT_TRUE(driver.waitUntil([&] { return shownShot(driver) != 0; }, 30s)) << "the exposure changed nothing";
        driver.settle(1s);

        driver.click(QStringLiteral("Back"));
        QColor shown;
        ASSERT_TRUE(driver.waitUntil([&] {
            QWidget* card = batchCard(driver);
            return card && wearsTheGrade(shown = meanColor(driver.grab(card), middle));
        }, 30s)) << "the batch card shows " << shown.name().toStdString();
        driver.settle(2s);
        shown = meanColor(driver.grab(batchCard(driver)), middle);
        ASSERT_TRUE(wearsTheGrade(shown)) << "the batch card went back to " << shown.name().toStdString();
    });

    launch([&](Driver& driver) {
        driver.reachProjects();
        QColor shown;
        EXPECT_TRUE(driver.waitUntil([&] {
            QWidget* card = batchCard(driver);
            return card && wearsTheGrade(shown = meanColor(driver.grab(card), middle));
        }, 20s)) << "after the relaunch the card shows " << shown.name().toStdString() << ", the photo is "
                 << kShots[0].colour.name().toStdString();
    });
}

QMessageBox* openPasteQuestion() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

// The grade set on the cover, copied and pasted to all, then the batch
// exported: the card wears it when the editor is left and after a relaunch.
// The grade is a look picked or a slider moved.
class PastedGradeJourney : public ::testing::TestWithParam<bool> {};

TEST_P(PastedGradeJourney, TheBatchCardShowsAGradePastedToAllAfterAnExportAndARelaunch) {
    const bool look = GetParam();
    test::TestHome home;
    const std::vector<fs::path> photos = writeShots(home);
    const QRectF middle(0.35, 0.35, 0.3, 0.3);
    const fs::path colours = home.root() / "colours.txt";
    QColor ungraded, graded;
    // Nearer the graded picture the editor showed than the photo as shot.
    const auto wearsTheGrade = [&](const QColor& c) {
        return colourDistance(c, graded) * 2 < colourDistance(c, ungraded);
    };

    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.importFiles(photos);
        QWidget* cover = driver.find(QStringLiteral("Photo 1 of 3, open, cover"), 60s);
        ASSERT_NE(cover, nullptr) << driver.shownNames();
        ASSERT_TRUE(driver.waitUntil([&] { return shownShot(driver) == 0; }, 30s));
        // The card as the ungraded photo makes it, to tell the grade from.
        driver.click(QStringLiteral("Back"));
        ASSERT_TRUE(driver.waitUntil([&] { return batchCard(driver) != nullptr; }, 30s)) << driver.shownNames();
        driver.settle(1s);
        ungraded = meanColor(driver.grab(batchCard(driver)), middle);
        ASSERT_LT(colourDistance(ungraded, kShots[0].colour), 40) << ungraded.name().toStdString();
        driver.click(batchCard(driver));
        cover = driver.find(QStringLiteral("Photo 1 of 3, open, cover"), 60s);
        ASSERT_NE(cover, nullptr) << driver.shownNames();
        ASSERT_TRUE(driver.waitUntil([&] { return shownShot(driver) == 0; }, 30s));

        const QImage asShot = driver.grab(driver.find(QStringLiteral("Preview")));
        if (look) {
            driver.click(driver.find(QStringLiteral("Mirage")));
        } else {
            ASSERT_NO_FATAL_FAILURE(raiseExposure(driver));
        }
        ASSERT_TRUE(driver.waitUntil([&] { return difference(asShot, driver.grab(driver.find(QStringLiteral("Preview")))) > 6; },
                                     30s))
            << "the grade changed nothing";
        driver.settle(1s);
        graded = meanColor(driver.grab(driver.find(QStringLiteral("Preview"))), middle);
        ASSERT_GT(colourDistance(graded, ungraded), 15) << graded.name().toStdString();
        // Each launch is a process of its own: the relaunch reads the two colours from here.
        ASSERT_TRUE(writeFileAtomically(colours, (ungraded.name() + ' ' + graded.name()).toStdString()));

        driver.rightClick(driver.find(QStringLiteral("Photo 1 of 3, open, cover")));
        driver.chooseMenuEntry(QStringLiteral("Copy Grade"));
        driver.rightClick(driver.find(QStringLiteral("Photo 2 of 3")));
        driver.chooseMenuEntry(QStringLiteral("Paste to All Photos"));
        QMessageBox* question = nullptr;
        ASSERT_TRUE(driver.waitUntil([&] { return (question = openPasteQuestion()) != nullptr; })) << driver.shownNames();
        driver.click(driver.find(QStringLiteral("Paste to All Photos"), question));
        driver.settle(1s);

        driver.click(driver.find(QStringLiteral("Export")));
        driver.chooseMenuEntry(QStringLiteral("Export All 3 Photos"));
        driver.click(driver.find(QStringLiteral("Export 3 photos")));
        ASSERT_TRUE(driver.waitUntil([&] { return driver.isShown(QStringLiteral("Done")); }, 90s)) << driver.shownNames();
        driver.settle(1s);
        QWidget* done = driver.find(QStringLiteral("Done"));
        driver.clickThroughWindow(done->mapTo(&driver.window(), done->rect().center()));
        ASSERT_TRUE(driver.waitUntil([&] { return !driver.isShown(QStringLiteral("Done")); }, 10s)) << driver.shownNames();
        driver.settle(1s);
        if (driver.isShown(QStringLiteral("Back"))) driver.click(QStringLiteral("Back"));
        QColor shown;
        EXPECT_TRUE(driver.waitUntil([&] {
            QWidget* card = batchCard(driver);
            return card && wearsTheGrade(shown = meanColor(driver.grab(card), middle));
        }, 30s)) << "the batch card shows " << shown.name().toStdString() << ", ungraded it showed "
                 << ungraded.name().toStdString() << ", the editor " << graded.name().toStdString();
    });

    launch([&](Driver& driver) {
        const auto text = readTextFile(colours);
        ASSERT_TRUE(text.has_value());
        const QStringList names = QString::fromStdString(*text).split(' ');
        ASSERT_EQ(names.size(), 2);
        ungraded = QColor(names[0]);
        graded = QColor(names[1]);
        driver.reachProjects();
        QColor shown;
        EXPECT_TRUE(driver.waitUntil([&] {
            QWidget* card = batchCard(driver);
            return card && wearsTheGrade(shown = meanColor(driver.grab(card), middle));
        }, 20s)) << "after the relaunch the card shows " << shown.name().toStdString() << ", ungraded it showed "
                 << ungraded.name().toStdString() << ", the editor " << graded.name().toStdString();
    });
}

INSTANTIATE_TEST_SUITE_P(Grades, PastedGradeJourney, ::testing::Values(false, true),
                         [](const auto& param) { return std::string(param.param ? "look" : "exposure"); });

} // namespace
} // namespace tw::journey
