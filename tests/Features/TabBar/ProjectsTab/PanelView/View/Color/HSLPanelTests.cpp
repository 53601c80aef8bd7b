#include "ColorPanelsTesting.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/HSLBandButton.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/HSLBandSwatch.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/HSLPanelUIView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/BidirectionalSliderView.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/KitColors.h"

#include <QImage>
#include <QLabel>

#include <chrono>

namespace tw {
namespace {

using namespace std::chrono_literals;
using test::Strings;
namespace A = PanelActions;
using State = PanelReducer::State;

class HSLPanelTest : public ::testing::Test {
protected:
    HSLPanelTest() : h([](State& state) {
        HSLAdjustments adjustments;
        adjustments.bands[HSLBand::orange] = {.hue = 30, .saturation = -20, .luminance = 0};
        adjustments.bands[HSLBand::blue] = {.hue = 0, .saturation = 0, .luminance = 0};
        state.set(State::hslAdjustmentsKey, adjustments);
    }) {}

    void open() {
        window.resize(1000, 800);
        test::darkBackground(window);
        panel.reset(test::withHaptics(h.haptics, [&] {
            return new HSLPanelUIView(h.panelStore(), &window, h.clock.scheduler);
        }));
        panel->setGeometry(0, 0, 600, 300);
        window.show();
        h.settle();
    }

    void drag(QWidget* slider, int by) {
        const QPoint from(slider->width() / 2, slider->height() / 2);
        test::dragThrough(slider, from, {from + QPoint(5, 0), from + QPoint(5 + by, 0)});
    }

    test::PanelStoreHarness h;
    QWidget window;
    std::unique_ptr<HSLPanelUIView> panel;
};

TEST_F(HSLPanelTest, ShowsTheSelectedBandsRingItsValuesAndTheEditedBandsDots) {
    open();
    for (HSLBand band : allHSLBands()) {
        EXPECT_EQ(panel->bandButton(band)->ringOpacity(), band == HSLBand::red ? 1 : 0) << rawValue(band);
        // A band whose entry is all zeros is not edited.
        EXPECT_EQ(panel->bandButton(band)->indicatorAlpha(), band == HSLBand::orange ? 1 : 0) << rawValue(band);
    }
    EXPECT_EQ(panel->hueSlider()->value(), 0) << "red has no entry";
    EXPECT_EQ(panel->rowTitle(1)->text().toStdString(), localized("edit.option.saturation"));
    EXPECT_EQ(panel->hueSlider()->minValue(), -100);
    EXPECT_EQ(panel->hueSlider()->response(), SliderResponse::centerWeighted(0.35));
}

TEST_F(HSLPanelTest, TappingABandSendsItAndTheRingAndSlidersFollowTheStore) {
    open();
    QTest::mouseClick(panel->bandButton(HSLBand::red), Qt::LeftButton);
    EXPECT_EQ(h.sentLines(), (Strings{"hslBandChanged"})) << "also for the band already selected";
    h.clearSent();
    QTest::mouseClick(panel->bandButton(HSLBand::orange), Qt::LeftButton);
    EXPECT_EQ(h.sentLines(), (Strings{"hslBandChanged"}));
    EXPECT_EQ(panel->bandButton(HSLBand::orange)->ringOpacity(), 0) << "nothing moves before the store answers";
    h.settle();
    EXPECT_EQ(panel->hueSlider()->value(), 30);
    EXPECT_EQ(panel->saturationSlider()->value(), -20);
    EXPECT_EQ(panel->luminanceSlider()->value(), 0);
    // The rings cross over 0.25 seconds.
    h.clock.advance(120ms);
    EXPECT_GT(panel->bandButton(HSLBand::orange)->ringOpacity(), 0);
    EXPECT_LT(panel->bandButton(HSLBand::orange)->ringOpacity(), 1);
    h.clock.advance(150ms);
    EXPECT_EQ(panel->bandButton(HSLBand::orange)->ringOpacity(), 1);
    EXPECT_EQ(panel->bandButton(HSLBand::red)->ringOpacity(), 0);
    EXPECT_EQ(panel->bandButton(HSLBand::orange)->ringColor(), qColor(HSLBandSwatch::color(HSLBand::orange)));
}

TEST_F(HSLPanelTest, ASliderDragBindsTheSelectedBandInsideOneEditingFrame) {
    open();
    drag(panel->luminanceSlider(), 30);
    const double value = panel->luminanceSlider()->value();
    ASSERT_GT(value, 0);
    const Strings lines = h.sentLines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ((Strings{lines[0], lines[1]}), (Strings{"colorCurvesPointStartDragging", "sliderFilterIntensityChanged on"}));
    for (std::size_t i = 2; i + 2 < lines.size(); ++i) EXPECT_EQ(lines[i], "binding selectedHSLLuminance");
    EXPECT_EQ((Strings{lines[lines.size() - 2], lines.back()}),
              (Strings{"colorCurvesPointStopDragging", "sliderFilterIntensityChanged off"}));
    EXPECT_EQ(test::boundValue(h.sent()[lines.size() - 3], State::SelectedHSLLuminanceKey{}), value);
    EXPECT_EQ(panel->bandButton(HSLBand::red)->indicatorAlpha(), 0);
    h.settle();
    EXPECT_EQ(h.state().hslAdjustments().bands.at(HSLBand::red).luminance, value);
    EXPECT_EQ(panel->bandButton(HSLBand::red)->indicatorAlpha(), 1) << "the dot follows the published grade";
}

TEST_F(HSLPanelTest, ADoubleClickOnAThumbBindsZeroOnceAndTheDotGoesOff) {
    open();
    QTest::mouseClick(panel->bandButton(HSLBand::orange), Qt::LeftButton);
    h.settle();
    h.clearSent();
    BidirectionalSliderView* hue = panel->hueSlider();
    const QPoint thumb = hue->thumbFrame().center().toPoint();
    QTest::mouseClick(hue, Qt::LeftButton, Qt::NoModifier, thumb);
    h.clock.advance(100ms);
    QTest::mouseClick(hue, Qt::LeftButton, Qt::NoModifier, thumb);
    EXPECT_EQ(h.sentLines(), (Strings{"colorCurvesPointStartDragging", "sliderFilterIntensityChanged on",
                                      "binding selectedHSLHue", "colorCurvesPointStopDragging",
                                      "sliderFilterIntensityChanged off"}));
    EXPECT_EQ(test::boundValue(h.sent()[2], State::SelectedHSLHueKey{}), 0.0);
    h.settle();
    EXPECT_EQ(panel->bandButton(HSLBand::orange)->indicatorAlpha(), 1) << "its saturation is still -20";
    h.send(A::binding::set(State::SelectedHSLSaturationKey{}, 0.0));
    EXPECT_EQ(panel->bandButton(HSLBand::orange)->indicatorAlpha(), 0);
    EXPECT_EQ(panel->saturationSlider()->value(), 0);
}

TEST_F(HSLPanelTest, PressingABandGrowsItAndOnlyAReleaseInsideSendsIt) {
    open();
    HSLBandButton* blue = panel->bandButton(HSLBand::blue);
    QTest::mousePress(blue, Qt::LeftButton, Qt::NoModifier, blue->rect().center());
    h.clock.advance(HSLBandButton::pressDuration + 10ms);
    EXPECT_DOUBLE_EQ(blue->scale(), HSLBandButton::pressedScale);
    QTest::mouseMove(blue, QPoint(blue->width() / 2, 200));
    QTest::mouseRelease(blue, Qt::LeftButton, Qt::NoModifier, QPoint(blue->width() / 2, 200));
    h.clock.advance(HSLBandButton::pressDuration + 10ms);
    EXPECT_DOUBLE_EQ(blue->scale(), 1);
    EXPECT_TRUE(h.sent().empty());
}

TEST_F(HSLPanelTest, TheBandRowAndTheSliderRowsKeepTheirInsets) {
    open();
    const QRect row = panel->bandPickerStack()->geometry();
    EXPECT_EQ(row.left(), 48);
    EXPECT_EQ(panel->width() - 1 - row.right(), 48);
    const QRect title = QRect(panel->rowTitle(0)->mapTo(panel.get(), QPoint(0, 0)), panel->rowTitle(0)->size());
    EXPECT_EQ(title.left(), 16);
    const QRect slider = QRect(panel->hueSlider()->mapTo(panel.get(), QPoint(0, 0)), panel->hueSlider()->size());
    EXPECT_EQ(panel->width() - 1 - slider.right(), 24);
    EXPECT_EQ(slider.left(), 16 + 80 + 16);
    EXPECT_EQ(panel->bandButton(HSLBand::red)->width(), row.width() / 8);
    // The content sits in the middle of the panel's height.
    const int top = row.top();
    const int bottom = panel->height() - 1 - panel->luminanceSlider()->mapTo(panel.get(), QPoint(0, 15)).y();
    EXPECT_NEAR(top, bottom, 2);
}

TEST_F(HSLPanelTest, TheSwatchesAreDrawnInTheirBandsColours) {
    open();
    HSLBandButton* green = panel->bandButton(HSLBand::green);
    const QImage picture = green->grab().toImage();
    const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    EXPECT_GT(centre.greenF(), centre.redF() + 0.15);
    EXPECT_GT(centre.alphaF(), 0.6);
    const QColor outside = picture.pixelColor(2, 2);
    EXPECT_LT(outside.greenF() - outside.redF(), 0.05) << "outside the disc";
}

} // namespace
} // namespace tw
