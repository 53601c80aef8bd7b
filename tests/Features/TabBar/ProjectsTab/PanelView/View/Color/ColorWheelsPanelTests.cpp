#include "ColorPanelsTesting.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/ColorPanelReadouts.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/ColorWheelsPanelUIView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/VerticalSliderHost.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/ColorWheelControlView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/BidirectionalSliderView.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/KitColors.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>

#include <chrono>

namespace tw {
namespace {

using namespace std::chrono_literals;
using test::Strings;
namespace A = PanelActions;
using State = PanelReducer::State;

double alpha(QWidget* w) { return static_cast<QGraphicsOpacityEffect*>(w->graphicsEffect())->opacity(); }
QColor textColor(QLabel* label) { return label->palette().color(QPalette::WindowText); }
std::string text(QLabel* label) { return label->text().toStdString(); }

// Shadows graded, midtones by hue alone, highlights by luminance only.
void gradedWheels(State& state) {
    ColorWheelsAdjustments wheels;
    wheels.shadows = {.hue = 120, .strength = 40, .luminance = 10};
    wheels.midtones = {.hue = 200, .strength = 0, .luminance = 0};
    wheels.highlights = {.hue = 0, .strength = 0, .luminance = 5};
    state.set(State::colorWheelsKey, wheels);
}

class ColorWheelsPanelTest : public ::testing::Test {
protected:
    explicit ColorWheelsPanelTest(std::function<void(State&)> prepare = gradedWheels) : h(prepare) {}

    void open(QSize panelSize = {600, 300}, PlatformTraits traits = PlatformTraits::desktop()) {
        window.resize(1000, 800);
        test::darkBackground(window);
        panel.reset(test::withHaptics(h.haptics, [&] {
            return new ColorWheelsPanelUIView(h.panelStore(), &window, h.clock.scheduler, traits);
        }));
        panel->setGeometry(QRect(QPoint(0, 0), panelSize));
        window.show();
        h.settle();
    }

    void dragLuminance(QPoint from, int upwards) {
        QWidget* surface = panel->luminanceHost()->touchSurface();
        QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(surface, from - QPoint(0, 5));
        QTest::mouseMove(surface, from - QPoint(0, 5 + upwards));
        QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, from - QPoint(0, 5 + upwards));
    }

    test::PanelStoreHarness h;
    QWidget window;
    std::unique_ptr<ColorWheelsPanelUIView> panel;
};

TEST_F(ColorWheelsPanelTest, ShowsTheSelectedBandAndDotsTheOtherEditedBands) {
    open();
    EXPECT_EQ(panel->wheelView()->hue(), 120);
    EXPECT_EQ(panel->wheelView()->strength(), 40);
    EXPECT_EQ(panel->luminanceSlider()->value(), 10);
    EXPECT_EQ(text(panel->hueValueLabel()), "120\u00B0");
    EXPECT_EQ(text(panel->strengthValueLabel()), "40");
    EXPECT_EQ(text(panel->luminanceValueLabel()), "10");
    EXPECT_EQ(textColor(panel->bandLabel(ColorWheelBand::shadows)), QColor(Qt::white));
    EXPECT_EQ(textColor(panel->bandLabel(ColorWheelBand::global)), assetColor(AssetColor::unselected));
    EXPECT_EQ(alpha(panel->bandUnderline(ColorWheelBand::shadows)), 1);
    EXPECT_EQ(alpha(panel->bandUnderline(ColorWheelBand::midtones)), 0);
    // The selected band never shows its dot; a hue alone marks nothing.
    EXPECT_EQ(alpha(panel->bandEditDot(ColorWheelBand::shadows)), 0);
    EXPECT_EQ(alpha(panel->bandEditDot(ColorWheelBand::midtones)), 0);
    EXPECT_EQ(alpha(panel->bandEditDot(ColorWheelBand::highlights)), 1);
    EXPECT_EQ(alpha(panel->bandEditDot(ColorWheelBand::global)), 0);
    EXPECT_EQ(text(panel->bandLabel(ColorWheelBand::shadows)), localized("edit.option.shadows"));
}

TEST_F(ColorWheelsPanelTest, TappingAnotherTabSelectsItsBandAndLoadsItsValues) {
    open();
    QTest::mouseClick(panel->bandTab(ColorWheelBand::shadows), Qt::LeftButton);
    h.settle();
    EXPECT_TRUE(h.sent().empty()) << "the selected tab sends nothing";

    const auto childCount = [&] { return panel->bandTabsStack()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(); };
    const auto tabsOnly = childCount();
    QTest::mouseClick(panel->bandTab(ColorWheelBand::midtones), Qt::LeftButton);
    h.settle();
    EXPECT_EQ(h.sentLines(), (Strings{"colorWheelBandChanged"}));
    EXPECT_EQ(h.state().selectedColorWheelBand(), ColorWheelBand::midtones);
    EXPECT_EQ(textColor(panel->bandLabel(ColorWheelBand::midtones)), QColor(Qt::white));
    EXPECT_EQ(alpha(panel->bandUnderline(ColorWheelBand::midtones)), 1);
    EXPECT_EQ(alpha(panel->bandUnderline(ColorWheelBand::shadows)), 0);
    EXPECT_GT(test::brightest(panel->bandTab(ColorWheelBand::midtones)), 230) << "white title and underline";
    EXPECT_LT(test::brightest(panel->bandLabel(ColorWheelBand::shadows)), 150);
    EXPECT_EQ(alpha(panel->bandEditDot(ColorWheelBand::shadows)), 1) << "shadows, now unselected, is graded";
    EXPECT_EQ(panel->wheelView()->hue(), 200);
    EXPECT_EQ(panel->wheelView()->strength(), 0);
    EXPECT_EQ(text(panel->hueValueLabel()), "200\u00B0");
    EXPECT_EQ(text(panel->luminanceValueLabel()), "0");
    EXPECT_EQ(panel->luminanceSlider()->value(), 0);
    // The old look of the tabs dissolves away over 0.2 seconds.
    EXPECT_EQ(childCount(), tabsOnly + 1);
    h.clock.advance(ColorWheelsPanelUIView::tabsDissolve + 20ms);
    EXPECT_EQ(childCount(), tabsOnly);
}

TEST_F(ColorWheelsPanelTest, AWheelDragSendsItsValuesInsideOneEditingFrame) {
    open();
    ColorWheelControlView* wheel = panel->wheelView();
    const QPoint centre(wheel->width() / 2, wheel->height() / 2);
    test::dragThrough(wheel, centre, {centre + QPoint(6, 0), centre + QPoint(26, -10), centre + QPoint(40, -20)});
    // The read-outs follow the wheel before the store has answered.
    EXPECT_EQ(text(panel->hueValueLabel()), hueReadout(wheel->hue()));
    EXPECT_EQ(text(panel->strengthValueLabel()), valueReadout(wheel->strength()));
    const Strings lines = h.sentLines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ((Strings{lines[0], lines[1]}), (Strings{"colorCurvesPointStartDragging", "sliderFilterIntensityChanged on"}));
    EXPECT_EQ((Strings{lines[lines.size() - 2], lines.back()}),
              (Strings{"colorCurvesPointStopDragging", "sliderFilterIntensityChanged off"}));
    for (std::size_t i = 2; i + 2 < lines.size(); ++i) EXPECT_EQ(lines[i].rfind("colorWheelChanged", 0), 0u) << lines[i];
    h.settle();
    EXPECT_EQ(h.state().colorWheels().shadows.hue, wheel->hue());
    EXPECT_EQ(h.state().colorWheels().shadows.strength, wheel->strength());
    EXPECT_EQ(h.state().colorWheels().shadows.luminance, 10);
}

TEST_F(ColorWheelsPanelTest, ADoubleClickOnTheWheelResetsItInOneFrame) {
    open();
    ColorWheelControlView* wheel = panel->wheelView();
    const QPoint centre(wheel->width() / 2, wheel->height() / 2);
    QTest::mouseClick(wheel, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseClick(wheel, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(h.sentLines(), (Strings{"colorCurvesPointStartDragging", "sliderFilterIntensityChanged on",
                                      "colorWheelChanged 0 0", "colorCurvesPointStopDragging",
                                      "sliderFilterIntensityChanged off"}));
    h.settle();
    EXPECT_EQ(h.state().colorWheels().shadows.strength, 0);
    EXPECT_EQ(text(panel->hueValueLabel()), "0\u00B0");
}

TEST_F(ColorWheelsPanelTest, TheUprightSliderBindsTheBandsLuminanceFromAnywhereInItsColumn) {
    open();
    VerticalSliderHost* host = panel->luminanceHost();
    EXPECT_EQ(host->width(), 44);
    EXPECT_EQ(host->height(), panel->wheelView()->height() - 12);
    EXPECT_EQ(host->geometry().center().y(), panel->wheelView()->geometry().center().y());
    // Pressed at the column's very edge, dragged upwards: the value grows.
    dragLuminance(QPoint(2, host->height() / 2), 20);
    const double value = panel->luminanceSlider()->value();
    EXPECT_GT(value, 10);
    EXPECT_EQ(text(panel->luminanceValueLabel()), valueReadout(value)) << "before the store answers";
    const Strings lines = h.sentLines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[2], "binding selectedColorWheelLuminance");
    EXPECT_EQ(lines.back(), "sliderFilterIntensityChanged off");
    EXPECT_EQ(test::boundValue(h.sent()[lines.size() - 3], State::SelectedColorWheelLuminanceKey{}), value);
    h.settle();
    EXPECT_EQ(h.state().colorWheels().shadows.luminance, value);
    EXPECT_EQ(h.state().colorWheels().shadows.hue, 120) << "only the luminance moves";
}

TEST_F(ColorWheelsPanelTest, HidingThePanelMidDragEndsTheEditingFrame) {
    open();
    QWidget* surface = panel->luminanceHost()->touchSurface();
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, QPoint(22, 60));
    QTest::mouseMove(surface, QPoint(22, 50));
    QTest::mouseMove(surface, QPoint(22, 40));
    panel->hide();
    const Strings lines = h.sentLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ((Strings{lines[lines.size() - 2], lines.back()}),
              (Strings{"colorCurvesPointStopDragging", "sliderFilterIntensityChanged off"}));
    h.settle();
    EXPECT_FALSE(h.state().isSliderEditing());
}

TEST_F(ColorWheelsPanelTest, ADoubleClickOnTheSliderThumbBindsZeroOnce) {
    open();
    VerticalSliderHost* host = panel->luminanceHost();
    BidirectionalSliderView* slider = panel->luminanceSlider();
    const QPoint thumb = host->hostPoint({slider->placement().thumbCenterX, slider->height() / 2.0}).toPoint();
    QTest::mouseClick(host->touchSurface(), Qt::LeftButton, Qt::NoModifier, thumb);
    h.clock.advance(100ms);
    QTest::mouseClick(host->touchSurface(), Qt::LeftButton, Qt::NoModifier, thumb);
    EXPECT_EQ(h.sentLines(), (Strings{"colorCurvesPointStartDragging", "sliderFilterIntensityChanged on",
                                      "binding selectedColorWheelLuminance", "colorCurvesPointStopDragging",
                                      "sliderFilterIntensityChanged off"}));
    EXPECT_EQ(test::boundValue(h.sent()[2], State::SelectedColorWheelLuminanceKey{}), 0.0);
    h.clock.advance(ValueSliderView::doubleTapInterval);
    h.settle();
    EXPECT_EQ(h.sent().size(), 5u);
    EXPECT_EQ(h.state().colorWheels().shadows.luminance, 0);
}

// The rows where the white thumb is drawn: the bar is only 4 points wide.
double thumbRow(const QImage& picture) {
    double sum = 0;
    int rows = 0;
    for (int y = 0; y < picture.height(); ++y) {
        int white = 0;
        for (int x = 0; x < picture.width(); ++x) white += qGray(picture.pixel(x, y)) > 200 && qAlpha(picture.pixel(x, y)) > 200;
        if (white >= 8) sum += y, ++rows;
    }
    return rows ? sum / rows : -1;
}

TEST_F(ColorWheelsPanelTest, StoreChangesRedrawTheUprightSliderWithItsMaximumAtTheTop) {
    open();
    h.send(A::binding::set(State::SelectedColorWheelLuminanceKey{}, 100.0));
    EXPECT_EQ(text(panel->luminanceValueLabel()), "100");
    const QImage top = panel->luminanceHost()->grab().toImage();
    EXPECT_GE(thumbRow(top), 0);
    EXPECT_LT(thumbRow(top), 16);
    h.send(A::binding::set(State::SelectedColorWheelLuminanceKey{}, -100.0));
    const QImage bottom = panel->luminanceHost()->grab().toImage();
    EXPECT_GT(thumbRow(bottom), bottom.height() - 16);
    EXPECT_EQ(text(panel->luminanceValueLabel()), "-100");
    EXPECT_EQ(alpha(panel->bandEditDot(ColorWheelBand::highlights)), 1);
}

// Another tool opened and closed again hides and shows the panel: the
// upright slider comes back drawn and working, every time.
TEST_F(ColorWheelsPanelTest, TheUprightSliderComesBackAfterThePanelWasHidden) {
    open();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        panel->hide();
        h.settle();
        panel->show();
        h.settle();
        EXPECT_GE(thumbRow(panel->luminanceHost()->grab().toImage()), 0) << "no slider drawn";
        const double before = h.state().colorWheels().shadows.luminance;
        dragLuminance(QPoint(22, 60), 30);
        h.settle();
        EXPECT_GT(h.state().colorWheels().shadows.luminance, before) << "the slider no longer drags";
    }
}

TEST_F(ColorWheelsPanelTest, NarrowPanelsOfRegularTabletWindowsUseTheCardLayout) {
    open({499, 300});
    EXPECT_TRUE(panel->usesCardLayout());
    EXPECT_EQ(panel->luminanceCaption()->geometry().top(), panel->wheelView()->geometry().bottom() + 1 + 8);
    panel->resize(500, 300);
    EXPECT_FALSE(panel->usesCardLayout());
    EXPECT_EQ(panel->luminanceCaption()->geometry().center().y(), panel->wheelView()->geometry().center().y());
    panel->resize(0, 300);
    EXPECT_FALSE(panel->usesCardLayout());
}

TEST_F(ColorWheelsPanelTest, OtherWindowsKeepTheSideLayout) {
    open({499, 300}, PlatformTraits::classicPhone());
    EXPECT_FALSE(panel->usesCardLayout());
}

TEST_F(ColorWheelsPanelTest, TheWheelShrinksWithTheHeightDownTo96Points) {
    open({600, 400});
    EXPECT_EQ(panel->wheelView()->size(), QSize(140, 140));
    panel->resize(600, 150);
    EXPECT_EQ(panel->wheelView()->size(), QSize(96, 96));
}

TEST_F(ColorWheelsPanelTest, CallbacksOutlivingThePanelSendNothing) {
    open();
    auto onChange = panel->wheelView()->onChange;
    auto onEditing = panel->wheelView()->onEditingChanged;
    auto onLuminance = panel->luminanceSlider()->onValueChanged;
    panel.reset();
    onEditing(true);
    onChange(10, 20);
    onLuminance(30);
    h.settle();
    EXPECT_TRUE(h.sent().empty());
}

} // namespace
} // namespace tw
