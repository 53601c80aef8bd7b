#include "Features/TabBar/ProjectsTab/PanelView/View/CropRulerView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/AttributedLabel.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/CropFormatTile.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/CropPanelUIView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/CropScrollHint.h"
#include "ToolPanelTesting.h"
#include "UI/KitColors.h"

#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace A = PanelActions;
using State = PanelReducer::State;
using Strings = std::vector<std::string>;

struct CropHarness : test::ToolPanelHarness {
    std::unique_ptr<QWidget> window;
    CropPanelUIView* panel = nullptr;

    // A panel alone in a phone-sized window, or inside a larger window.
    void open(QSize panelSize = {390, 260}, QSize windowSize = {}) {
        window = std::make_unique<QWidget>();
        window->resize(windowSize.isEmpty() ? panelSize : windowSize);
        panel = test::withHaptics(haptics, [&] {
            return new CropPanelUIView(panelStore(), window.get(), PlatformTraits::desktop(), clock.scheduler);
        });
        panel->setGeometry(QRect(QPoint(0, 0), panelSize));
        window->show();
        settle();
    }

    void setCrop(const CropState& crop) { set(State::cropKey, crop); }

    CropFormatTile* tile(CropAspect aspect) const {
        for (CropFormatTile* t : panel->tiles())
            if (t->aspect() == aspect) return t;
        return nullptr;
    }
    QString tilt() const { return panel->tiltLabel()->runs().at(1).text; }
};

TEST(CropPanelView, EachControlSendsItsActionAfterALightTap) {
    CropHarness h;
    CropState reel;
    reel.aspect = CropAspect::reel;
    h.open();
    h.setCrop(reel);
    h.clearSent();
    QTest::mouseClick(h.panel->guidesButton(), Qt::LeftButton);
    QTest::mouseClick(h.panel->resetButton(), Qt::LeftButton);
    h.setCrop(reel);
    QTest::mouseClick(h.panel->rotateButton(), Qt::LeftButton);
    QTest::mouseClick(h.panel->flipButton(), Qt::LeftButton);
    QTest::mouseClick(h.tile(CropAspect::square), Qt::LeftButton);
    h.settle();
    EXPECT_EQ(h.sentNames(),
              (Strings{"cropGuidesToggled", "cropReset", "cropRotateLeft", "cropFlip", "cropAspectSelected"}));
    EXPECT_EQ(h.haptics.count(), 5u);
    EXPECT_TRUE(h.sentOf<A::cropFlip>().front().horizontal) << "a plain click flips horizontally";
    EXPECT_EQ(h.sentOf<A::cropAspectSelected>().front().value, CropAspect::square);

    h.clearSent();
    h.panel->flipMenu()->actions().at(1)->trigger();
    h.panel->flipMenu()->actions().at(0)->trigger();
    h.settle();
    const auto flips = h.sentOf<A::cropFlip>();
    ASSERT_EQ(flips.size(), 2u);
    EXPECT_FALSE(flips[0].horizontal);
    EXPECT_TRUE(flips[1].horizontal);
    EXPECT_EQ(h.haptics.count(), 0u) << "menu items play no haptic";
}

TEST(CropPanelView, TheRulerReportsItsDragAsDialActions) {
    CropHarness h;
    h.open();
    h.send(A::cropToolTapped{});
    h.clearSent();
    CropRulerView* ruler = h.panel->ruler();
    const QPoint mid = ruler->rect().center();
    test::dragThrough(ruler, mid, {mid - QPoint(10, 0), mid - QPoint(60, 0)});
    h.settle();
    const auto editing = h.sentOf<A::cropDialEditingChanged>();
    ASSERT_EQ(editing.size(), 2u);
    EXPECT_TRUE(editing.front().value);
    EXPECT_FALSE(editing.back().value);
    const auto dial = h.sentOf<A::cropDialChanged>();
    ASSERT_FALSE(dial.empty());
    EXPECT_NEAR(dial.back().value, 10.0f, 1e-4) << "60 points to the left is 10 degrees";
    EXPECT_NEAR(h.state().crop().tilt, 10.0f, 1e-4);
    EXPECT_EQ(h.tilt(), "10.0°");
}

TEST(CropPanelView, ReadOutsFollowTheStoredCrop) {
    CropHarness h;
    h.open();
    EXPECT_TRUE(h.panel->resetButton()->isHidden()) << "the whole picture, free, untouched";
    EXPECT_TRUE(h.panel->guidesButton()->isHidden());
    EXPECT_EQ(h.tilt(), "0°");

    CropState c;
    c.aspect = CropAspect::classic43;
    h.setCrop(c);
    EXPECT_FALSE(h.panel->resetButton()->isHidden());

    c = CropState{};
    c.quarterTurns = 4;
    h.setCrop(c);
    EXPECT_TRUE(h.panel->resetButton()->isHidden()) << "four quarter turns are no turn";

    c = CropState{};
    c.aspect = CropAspect::reel;
    c.showsGuides = true;
    h.setCrop(c);
    EXPECT_FALSE(h.panel->guidesButton()->isHidden());
    EXPECT_EQ(h.panel->guidesSymbol(), "eye");
    c.showsGuides = false;
    h.setCrop(c);
    EXPECT_EQ(h.panel->guidesSymbol(), "eye.slash");
    EXPECT_TRUE(h.panel->guidesButton()->styleSheet().contains(assetColor(AssetColor::unselected).name(QColor::HexArgb)));

    c = CropState{};
    c.flipH = true;
    c.tilt = 3.2f;
    h.setCrop(c);
    EXPECT_EQ(h.tilt(), QString::fromUtf8("\u22123.2°"));
    EXPECT_FLOAT_EQ(h.panel->ruler()->value(), -3.2f);

    // The read-out is drawn, not only set.
    AttributedLabel* label = h.panel->tiltLabel();
    QImage image(label->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 128;
    EXPECT_GT(inked, 20);
}

TEST(CropPanelView, ADraggedRulerIsNotOverwrittenButTheReadOutIs) {
    CropHarness h;
    h.open();
    CropRulerView* ruler = h.panel->ruler();
    const QPoint mid = ruler->rect().center();
    QTest::mousePress(ruler, Qt::LeftButton, Qt::NoModifier, mid);
    QTest::mouseMove(ruler, mid + QPoint(12, 0));
    ASSERT_TRUE(ruler->isTracking());
    const float held = ruler->value();
    CropState c;
    c.tilt = 7;
    h.setCrop(c);
    EXPECT_EQ(ruler->value(), held);
    EXPECT_EQ(h.tilt(), "7.0°");
    QTest::mouseRelease(ruler, Qt::LeftButton, Qt::NoModifier, mid + QPoint(12, 0));
}

TEST(CropPanelView, TheChosenRatioTurnsOnASecondTap) {
    CropHarness h;
    h.open();
    CropFormatTile* photo = h.tile(CropAspect::photo32);
    QTest::mouseClick(photo, Qt::LeftButton);
    h.settle();
    EXPECT_TRUE(photo->isTileSelected());
    EXPECT_EQ(photo->title(), "3:2");
    EXPECT_TRUE(photo->isBadgeVisible());
    QTest::mouseClick(photo, Qt::LeftButton);
    h.settle();
    EXPECT_TRUE(photo->isSwapped());
    EXPECT_EQ(photo->title(), "2:3");
    EXPECT_NEAR(photo->shapeFrame().width, 26 * 2.0 / 3.0, 1e-9);
    EXPECT_EQ(photo->accessibleName(), "3:2 2:3");
    QTest::mouseClick(photo, Qt::LeftButton);
    h.settle();
    EXPECT_EQ(photo->title(), "3:2");

    CropFormatTile* square = h.tile(CropAspect::square);
    QTest::mouseClick(square, Qt::LeftButton);
    QTest::mouseClick(square, Qt::LeftButton);
    h.settle();
    EXPECT_FALSE(square->isSwapped());
    EXPECT_FALSE(square->isBadgeVisible());
    EXPECT_FALSE(photo->isTileSelected());
}

TEST(CropPanelView, DraggingTheFrameRedrawsOnlyWhenItStopsCoveringThePicture) {
    CropHarness h;
    h.open();
    // A redraw puts the ruler back on the stored tilt, so a moved ruler shows whether one ran.
    h.panel->ruler()->setValue(9);
    CropState c;
    c.rect = {0, 0, 1, 1};
    h.setCrop(c);
    EXPECT_EQ(h.panel->ruler()->value(), 9) << "nothing the panel shows changed";
    c.rect = {0.1, 0.1, 0.8, 0.8};
    h.setCrop(c);
    EXPECT_FALSE(h.panel->resetButton()->isHidden());
    EXPECT_EQ(h.panel->ruler()->value(), 0);
    h.panel->ruler()->setValue(9);
    c.rect = {0.2, 0.1, 0.6, 0.7};
    h.setCrop(c);
    EXPECT_EQ(h.panel->ruler()->value(), 9);
}

TEST(CropPanelView, TheStripFadesTowardTheTilesBeyondItsEdges) {
    CropHarness h;
    h.open();
    QScrollBar* bar = h.panel->formatsScrollView()->horizontalScrollBar();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(h.panel->formatsFade().leading);
    EXPECT_TRUE(h.panel->formatsFade().trailing);
    EXPECT_FALSE(h.panel->formatsIndicator()->isHidden());
    bar->setValue(bar->maximum());
    EXPECT_TRUE(h.panel->formatsFade().leading);
    EXPECT_FALSE(h.panel->formatsFade().trailing);
    EXPECT_EQ(h.panel->formatsIndicator()->thumb()->geometry().right() + 1, 28);

    // Choosing the last ratio brings its tile into view, 24 points inside the edge.
    bar->setValue(0);
    CropState c;
    c.aspect = CropAspect::scope239;
    h.setCrop(c);
    h.clock.advance(std::chrono::milliseconds(400));
    const QRect tile = h.tile(CropAspect::scope239)->geometry();
    const int viewWidth = h.panel->formatsScrollView()->width();
    EXPECT_EQ(bar->value(), std::min(bar->maximum(), tile.left() + tile.width() + 24 - viewWidth));
    EXPECT_EQ(h.panel->lastScrolledAspect(), CropAspect::scope239);
}

TEST(CropPanelView, AWideTabletWindowLaysTheTilesOutWithoutScrolling) {
    CropHarness h;
    h.open({1024, 240}, {1024, 700});
    EXPECT_EQ(h.panel->appliedColumns(), 12);
    EXPECT_FALSE(h.panel->isContentPinnedToTop());
    EXPECT_TRUE(h.panel->formatsIndicator()->isHidden()) << "everything fits";
    EXPECT_FALSE(h.panel->formatsFade().leading || h.panel->formatsFade().trailing);

    h.panel->resize(500, 240);
    h.settle();
    EXPECT_EQ(h.panel->appliedColumns(), 6);
    EXPECT_EQ(h.panel->formatsScrollView()->height(), 96);
    EXPECT_TRUE(h.panel->isContentPinnedToTop());
    EXPECT_EQ(h.panel->contentBlockTop(), 20);
    EXPECT_TRUE(h.panel->divider()->isHidden()) << "the grid leaves the divider out";
    EXPECT_EQ(h.tile(CropAspect::carousel45)->y(), 44 + 8) << "the seventh tile opens the second row";

    // A compact window returns to the scrolling strip, centred again.
    h.window->resize(600, 700);
    h.panel->resize(390, 240);
    h.settle();
    EXPECT_EQ(h.panel->appliedColumns(), std::nullopt);
    EXPECT_FALSE(h.panel->isContentPinnedToTop());
    EXPECT_EQ(h.panel->formatsScrollView()->height(), 44);
    EXPECT_FALSE(h.panel->divider()->isHidden());
    EXPECT_EQ(h.panel->lastScrolledAspect(), CropAspect::free) << "scrolled to the chosen tile again";
    EXPECT_NEAR(h.panel->contentBlockTop(), 120 + 3.6 - 147 / 2.0, 1e-9);
}

TEST(CropPanelView, TheChosenTileIsDrawnFilled) {
    CropHarness h;
    h.open();
    CropFormatTile* photo = h.tile(CropAspect::photo32);
    const QPoint centre(28, 14);
    const auto picture = [photo] {
        QImage image(photo->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        photo->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    EXPECT_EQ(picture().pixelColor(centre).alpha(), 0);
    CropState c;
    c.aspect = CropAspect::photo32;
    h.setCrop(c);
    EXPECT_TRUE(photo->isDissolving());
    h.clock.advance(std::chrono::milliseconds(200));
    EXPECT_FALSE(photo->isDissolving());
    const QColor fill = picture().pixelColor(centre);
    EXPECT_NEAR(fill.alpha(), 0.14 * 255, 3);
    EXPECT_GT(fill.red(), 200);
    photo->apply(true, false);
    EXPECT_FALSE(photo->isDissolving()) << "the same values again redraw without a transition";
    QTest::mousePress(photo, Qt::LeftButton);
    EXPECT_EQ(photo->displayedOpacity(), 0.6);
    QTest::mouseRelease(photo, Qt::LeftButton);
    EXPECT_EQ(photo->displayedOpacity(), 1.0);
}

} // namespace
} // namespace tw
