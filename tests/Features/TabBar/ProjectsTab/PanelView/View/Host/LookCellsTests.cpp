#include "Features/TabBar/ProjectsTab/PanelView/View/Host/CategoryCell.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/EmptyPresetCell.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/PresetCell.h"
#include "KitApplication.h"
#include "KitClock.h"
#include "UI/KitColors.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tw {
namespace {

struct Cells : ::testing::Test {
    Cells() { test::kitApplication(); }
    test::KitClock clock;
};

TEST_F(Cells, ACategoryIsTwentyTwoHighAWholePointWideAndTheDotAddsItsRoom) {
    for (const QString& title : {QStringLiteral("Cinematic"), QStringLiteral("My Presets"), QString()}) {
        const QSize plain = CategoryCell::size(title, false);
        const QSize dotted = CategoryCell::size(title, true);
        EXPECT_EQ(plain.height(), 22);
        EXPECT_EQ(dotted.height(), 22);
        EXPECT_NEAR(dotted.width() - plain.width(), CategoryCell::dotSpacing + CategoryCell::dotSize, 1.0);
        EXPECT_GE(plain.width(), 32);
    }
}

TEST_F(Cells, PressingGrowsACellAndReleasingBringsItBackExceptAGlassLookCell) {
    CategoryCell category(nullptr, clock.scheduler);
    PresetCell classic(nullptr, clock.scheduler, PlatformTraits::classicPhone());
    PresetCell glass(nullptr, clock.scheduler, PlatformTraits::desktop());
    category.setHighlighted(true);
    classic.setHighlighted(true);
    glass.setHighlighted(true);
    clock.advance(std::chrono::milliseconds(200));
    EXPECT_DOUBLE_EQ(category.pressScale(), 1.1);
    EXPECT_DOUBLE_EQ(classic.pressScale(), 1.1);
    EXPECT_DOUBLE_EQ(glass.pressScale(), 1.0);
    category.setHighlighted(false);
    clock.advance(std::chrono::milliseconds(200));
    EXPECT_DOUBLE_EQ(category.pressScale(), 1.0);
}

TEST_F(Cells, OnlyAnAnimatedNewSelectionBounces) {
    PresetCell cell(nullptr, clock.scheduler, PlatformTraits::classicPhone());
    cell.setSelected(true, true);
    clock.advance(std::chrono::milliseconds(150));
    EXPECT_NEAR(cell.pressScale(), 0.92, 0.01);
    clock.advance(std::chrono::milliseconds(150));
    EXPECT_DOUBLE_EQ(cell.pressScale(), 1.0);
    EXPECT_TRUE(cell.appearsSelected());

    cell.setSelected(true, true); // unchanged
    cell.setSelected(false, true); // deselected
    clock.advance(std::chrono::milliseconds(50));
    EXPECT_DOUBLE_EQ(cell.pressScale(), 1.0);
    EXPECT_FALSE(cell.appearsSelected());
}

TEST_F(Cells, TheDeleteBadgeCallsItsActionWhenThereIsOne) {
    PresetCell cell(nullptr, clock.scheduler);
    cell.resize(98, 126);
    EXPECT_TRUE(cell.isDeleteHidden());
    cell.setDeleteHidden(false);
    QTest::mouseClick(cell.deleteButton(), Qt::LeftButton); // no action: nothing
    int deletes = 0;
    cell.deleteAction = [&] { ++deletes; };
    QTest::mouseClick(cell.deleteButton(), Qt::LeftButton);
    EXPECT_EQ(deletes, 1);
}

TEST_F(Cells, TheSelectedLookIsFramedInTheOlderLookAndTintedInTheGlassOne) {
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(QColor(20, 60, 200));
    for (PlatformTraits traits : {PlatformTraits::classicPhone(), PlatformTraits::desktop()}) {
        PresetCell cell(nullptr, clock.scheduler, traits);
        cell.resize(98, 126);
        cell.setImage(picture);
        cell.setTitle("Warm");
        cell.updateAppearance(true);
        const QImage grab = cell.grab().toImage();
        const QColor strip = grab.pixelColor(3, 120);
        const QColor expected = traits.glassControls ? assetColor(AssetColor::gradientYellow) : assetColor(AssetColor::main);
        EXPECT_NEAR(strip.red(), expected.red(), 16) << traits.glassControls;
        EXPECT_NEAR(strip.green(), expected.green(), 16) << traits.glassControls;
        EXPECT_NEAR(grab.pixelColor(49, 50).blue(), 200, 16); // the picture fills the top
    }
}

TEST_F(Cells, TheAddTileReportsItsOwnTap) {
    EmptyPresetCell add(nullptr, clock.scheduler);
    add.resize(98, 126);
    QTest::mouseClick(&add, Qt::LeftButton); // no handler yet
    int taps = 0;
    add.onTap = [&] { ++taps; };
    QTest::mouseClick(&add, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
}

} // namespace
} // namespace tw
