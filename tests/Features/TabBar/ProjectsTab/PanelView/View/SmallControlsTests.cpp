#include "Features/TabBar/ProjectsTab/PanelView/View/BlurModeTabs.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/CustomizableSegmentControl.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/EffectSliderRow.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/RowEndFadeView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/SegmentIndex.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/UnidirectionalSliderView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/WideHitButton.h"
#include "PanelViewTesting.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace tw {
namespace {

class SmallControlsTest : public ::testing::Test {
protected:
    void SetUp() override { test::kitApplication(); }
};

TEST_F(SmallControlsTest, SegmentUnderThePointerStaysWithinTheSegments) {
    EXPECT_EQ(segmentIndexAt(50, 300, 3), 0);
    EXPECT_EQ(segmentIndexAt(100, 300, 3), 1) << "a boundary belongs to the next segment";
    EXPECT_EQ(segmentIndexAt(-40, 300, 3), 0);
    EXPECT_EQ(segmentIndexAt(900, 300, 3), 2);
    EXPECT_FALSE(segmentIndexAt(50, 300, 0));
    EXPECT_FALSE(segmentIndexAt(50, 0, 3));
}

TEST_F(SmallControlsTest, SegmentControlReportsEachHoveredSegmentOnceAndSelectsOnRelease) {
    CustomizableSegmentControl control({"Looks", "Adjust", "Effects"}, nullptr, PlatformTraits::classicPhone());
    control.resize(300, 27);
    std::vector<int> hovered, selected;
    control.onHoveredSegmentChanged = [&](int i) { hovered.push_back(i); };
    control.onValueChanged = [&](int i) { selected.push_back(i); };

    QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
    for (int x : {60, 150, 160, 400, -20, 250}) QTest::mouseMove(&control, QPoint(x, 10));
    EXPECT_EQ(control.lastHoveredIndex(), 2);
    QTest::mouseRelease(&control, Qt::LeftButton, Qt::NoModifier, QPoint(250, 10));
    EXPECT_EQ(hovered, (std::vector<int>{0, 1, 2, 0, 2}));
    EXPECT_EQ(control.lastHoveredIndex(), -1);
    EXPECT_EQ(selected, (std::vector<int>{2}));
    QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier, QPoint(260, 10));
    EXPECT_EQ(hovered.back(), 2) << "a new press reports its segment again";
    EXPECT_EQ(selected.size(), 1u) << "the selected segment again changes nothing";

    EXPECT_EQ(control.radius(), 13.5);
    EXPECT_EQ(control.indicatorRect(), QRectF(204, 4, 92, 19));

    CustomizableSegmentControl empty({}, nullptr);
    empty.resize(300, 27);
    empty.onHoveredSegmentChanged = [&](int i) { hovered.push_back(i); };
    const std::size_t before = hovered.size();
    QTest::mouseClick(&empty, Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
    EXPECT_EQ(hovered.size(), before);
}

TEST_F(SmallControlsTest, BlurTabsReportTapsAndShowTheOwnersSelection) {
    BlurModeTabs tabs(std::vector<BlurMode>(allBlurModes().begin(), allBlurModes().end()));
    tabs.show();
    QCoreApplication::processEvents();
    std::vector<BlurMode> chosen;
    QTest::mouseClick(tabs.buttons()[1], Qt::LeftButton); // no onSelect yet: nothing happens
    tabs.onSelect = [&](BlurMode m) { chosen.push_back(m); };
    QTest::mouseClick(tabs.buttons()[1], Qt::LeftButton);
    tabs.selectedIndex = 1;
    tabs.updateSelectionAppearance();
    QTest::mouseClick(tabs.buttons()[1], Qt::LeftButton);
    EXPECT_EQ(chosen, (std::vector<BlurMode>{BlurMode::motion, BlurMode::motion}));
    EXPECT_EQ(tabs.selectedIndex, 1) << "a tap never changes the selection itself";

    // Presses in the 30-point gap go to the tab whose wide area holds them.
    const QRect first = tabs.buttons()[0]->geometry();
    QTest::mouseClick(&tabs, Qt::LeftButton, Qt::NoModifier, QPoint(first.right() + 1 + 14, first.center().y()));
    QTest::mouseClick(&tabs, Qt::LeftButton, Qt::NoModifier, QPoint(first.right() + 1 + 16, first.center().y()));
    EXPECT_EQ(chosen, (std::vector<BlurMode>{BlurMode::motion, BlurMode::motion, BlurMode::spin, BlurMode::motion}));

    for (std::size_t i = 0; i < 3; ++i) {
        auto* effect = static_cast<QGraphicsOpacityEffect*>(tabs.underlines()[i]->graphicsEffect());
        EXPECT_EQ(effect->opacity(), i == 1 ? 1 : 0) << i;
        EXPECT_EQ(tabs.labels()[i]->palette().color(QPalette::WindowText) == QColor(Qt::white), i == 1) << i;
    }
    EXPECT_EQ(tabs.labels()[0]->text(), "Spin");
    tabs.selectedIndex.reset();
    tabs.updateSelectionAppearance();
    EXPECT_EQ(static_cast<QGraphicsOpacityEffect*>(tabs.underlines()[1]->graphicsEffect())->opacity(), 0);
}

TEST_F(SmallControlsTest, WideHitButtonReachesPastItsBounds) {
    WideHitButton button;
    button.resize(40, 34);
    EXPECT_TRUE(button.pointInside({40 + 14, 17}));
    EXPECT_FALSE(button.pointInside({40 + 16, 17}));
    EXPECT_TRUE(button.pointInside({20, 34 + 7}));
    EXPECT_FALSE(button.pointInside({20, 34 + 9}));
    EXPECT_TRUE(button.pointInside({-15, -8}));
}

TEST_F(SmallControlsTest, EffectRowKeepsItsTitleColumnAndShrinksLongTitles) {
    auto* slider = new UnidirectionalSliderView;
    EffectSliderRow row("", slider);
    row.resize(300, 20);
    row.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(row.titleLabel()->width(), 80);
    EXPECT_EQ(slider->geometry(), QRect(96, 0, 204, 20));
    EXPECT_EQ(row.height(), 20);

    row.setTitle("Grain");
    EXPECT_EQ(row.titleLabel()->font().pixelSize(), 14);
    row.setTitle("A very long effect title");
    EXPECT_LT(row.titleLabel()->font().pixelSize(), 14);
    EXPECT_GE(row.titleLabel()->font().pixelSize(), 10) << "no smaller than 70 %";
}

TEST_F(SmallControlsTest, RowEndFadeShowsOnlyWhileContentGoesOn) {
    QWidget container;
    container.resize(300, 100);
    auto* scroll = new QScrollArea(&container);
    scroll->setGeometry(0, 0, 300, 60);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->resize(900, 60);
    scroll->setWidget(content);
    container.show();
    QCoreApplication::processEvents();

    RowEndFadeView fade;
    fade.attach(scroll, &container, RowEndFadeView::Edge::trailing, 24);
    EXPECT_TRUE(fade.isHidden()) << "inactive";
    fade.isActive = true;
    fade.updateVisibility();
    EXPECT_FALSE(fade.isHidden());
    EXPECT_EQ(fade.geometry(), QRect(276, 0, 24, 60));
    EXPECT_TRUE(fade.testAttribute(Qt::WA_TransparentForMouseEvents));

    QScrollBar* bar = scroll->horizontalScrollBar();
    bar->setValue(bar->maximum() - 1);
    EXPECT_TRUE(fade.isHidden()) << "within 1 point of the end";
    bar->setValue(bar->maximum() - 2);
    EXPECT_FALSE(fade.isHidden());
    scroll->hide();
    EXPECT_TRUE(fade.isHidden());
    scroll->show();
    EXPECT_FALSE(fade.isHidden());
    content->resize(200, 60);
    QCoreApplication::processEvents();
    EXPECT_TRUE(fade.isHidden()) << "content that fits";
}

TEST_F(SmallControlsTest, BottomFadeLiesAlongTheColumnsEnd) {
    QWidget container;
    container.resize(200, 300);
    auto* scroll = new QScrollArea(&container);
    scroll->setGeometry(10, 20, 120, 200);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->resize(120, 500);
    scroll->setWidget(content);
    container.show();
    QCoreApplication::processEvents();

    RowEndFadeView fade;
    fade.isActive = true;
    fade.attach(scroll, &container, RowEndFadeView::Edge::bottom, 30);
    EXPECT_EQ(fade.geometry(), QRect(10, 190, 120, 30));
    EXPECT_EQ(fade.remainingContent(), 300);
    EXPECT_FALSE(fade.isHidden());
    scroll->verticalScrollBar()->setValue(300);
    EXPECT_TRUE(fade.isHidden());
    scroll->setGeometry(10, 20, 120, 100);
    EXPECT_EQ(fade.geometry(), QRect(10, 90, 120, 30)) << "follows the scroll area";
    EXPECT_FALSE(fade.isHidden());
}

} // namespace
} // namespace tw
