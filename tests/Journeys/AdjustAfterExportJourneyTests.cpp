// Back from an export, the editor's Adjust tab shows what it showed before:
// the export leaves no control of its own behind in the panel.
#include "Journeys/JourneyDriver.h"

#include "Platform/Media/ClipFactory.h"
#include "Support/TestHome.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

void openAdjustTab(Driver& driver) {
    QWidget* modes = driver.find(QStringLiteral("Editing mode"));
    driver.click(modes, QPoint(modes->width() / 2, modes->height() / 2));
    driver.settle(1s);
}

// The sliders and the texts the main window shows, sorted.
QStringList slidersAndTexts(Driver& driver) {
    QStringList shown;
    for (QWidget* widget : driver.window().findChildren<QWidget*>()) {
        if (!widget->isVisible()) continue;
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty())
            shown << QStringLiteral("text ") + label->text();
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        if (face && face->role() == QAccessible::Slider) shown << QStringLiteral("slider ") + widget->accessibleName();
    }
    std::ranges::sort(shown);
    return shown;
}

// Closes the export screen once it reached its end, past the rating prompt of a first export.
void closeExportScreen(Driver& driver, bool first) {
    ASSERT_TRUE(driver.waitUntil([] { return showsText(QStringLiteral("Saved to your library")); }, 120s))
        << driver.shownNames();
    if (QWidget* no = first ? driver.find(QStringLiteral("Not really"), 10s) : nullptr) {
        driver.settle(1s);
        driver.clickThroughWindow(no->mapTo(&driver.window(), no->rect().center()));
        ASSERT_TRUE(driver.waitUntil([&] { return !driver.isShown(QStringLiteral("Not really")); }, 5s));
    }
    driver.click(driver.find(QStringLiteral("Close")));
}

struct EditorCase {
    const char* name;
    bool video;
};

class AdjustAfterExportJourney : public ::testing::TestWithParam<EditorCase> {};

TEST_P(AdjustAfterExportJourney, TheAdjustTabShowsTheSameControlsAfterAnExport) {
    test::TestHome home;
    fs::path media;
    if (GetParam().video) {
        test::ClipSpec recipe;
        recipe.width = 640;
        recipe.height = 360;
        recipe.frameCount = 60;
        media = writeClipInVideos(home, recipe, "Walk.mp4");
    } else {
        media = home.paths().pictures() / "Holiday.jpg";
        writePhoto(media);
    }
    ASSERT_FALSE(media.empty());

    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.importFiles({media});
        ASSERT_NE(driver.find(QStringLiteral("Export"), 60s), nullptr) << driver.shownNames();
        if (GetParam().video) {
            if (QWidget* pause = driver.find(QStringLiteral("Pause"), 20s)) driver.click(pause);
            ASSERT_NE(driver.find(QStringLiteral("Play"), 10s), nullptr);
        }
        openAdjustTab(driver);
        const QStringList before = slidersAndTexts(driver);
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            if (GetParam().video) driver.startVideoExport();
            else driver.click(QStringLiteral("Export"));
            closeExportScreen(driver, round == 1);
            ASSERT_NE(driver.find(QStringLiteral("Editing mode"), 30s), nullptr) << driver.shownNames();
            driver.settle(1s);
            if (GetParam().video && driver.isShown(QStringLiteral("Pause"))) driver.click(QStringLiteral("Pause"));
            openAdjustTab(driver);
            const QStringList after = slidersAndTexts(driver);
            QStringList added;
            for (const QString& item : after)
                if (!before.contains(item) && !item.startsWith(QStringLiteral("text 00:"))) added << item;
            EXPECT_TRUE(added.isEmpty()) << "the export left behind: " << added.join(QStringLiteral(", ")).toStdString();
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Editors, AdjustAfterExportJourney,
                         ::testing::Values(EditorCase{"photo", false}, EditorCase{"video", true}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace tw::journey
