#include "ColorPanelsTesting.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/BlurModeTabs.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/EffectTileView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/EffectsPanelUIView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/EffectSliderRow.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/RowEndFadeView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/UnidirectionalSliderView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/WideHitButton.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/KitColors.h"

#include <QImage>
#include <QLabel>
#include <QScrollArea>

#include <algorithm>
#include <chrono>

namespace tw {
namespace {

using namespace std::chrono_literals;
using test::Strings;
namespace A = PanelActions;
using State = PanelReducer::State;

std::string title(EffectSliderRow* row) { return row->titleLabel()->text().toStdString(); }

// The effects mode with nothing selected; grain applied at 30 and a spin blur of radius 40 stored.
void effectsMode(State& state) {
    state.set(State::editingModeKey, EditingMode::effects);
    state.modify(State::editCollectionKey, [](std::vector<EditCollection>& edits) {
        for (EditCollection& e : edits) {
            if (e.option == EditOption::grain) e.intensity = 30;
            if (e.option == EditOption::motion) {
                e.blurMode = BlurMode::spin;
                e.blurRadius = 0.4f;
            }
        }
    });
}

class EffectsPanelTest : public ::testing::Test {
protected:
    EffectsPanelTest() : h(effectsMode) {}

    void open(int width = 700) {
        window.resize(1000, 800);
        test::darkBackground(window);
        panel.reset(test::withHaptics(h.haptics, [&] {
            return new EffectsPanelUIView(h.panelStore(), &window, h.clock.scheduler);
        }));
        panel->setGeometry(0, 0, width, 320);
        window.show();
        h.settle();
    }

    EffectTileView* tile(ComplexShit kind) const { return panel->effectViews()[static_cast<std::size_t>(kind)]; }
    void tap(ComplexShit kind) {
        QTest::mouseClick(tile(kind)->button(), Qt::LeftButton);
        h.settle();
    }
    void drag(QWidget* slider, int by) {
        const QPoint from(slider->width() / 2, slider->height() / 2);
        test::dragThrough(slider, from, {from + QPoint(5, 0), from + QPoint(5 + by, 0)});
    }
    // The lines of a drag: the editing frame around the value actions, which must all be `value`.
    void expectDrag(const std::string& value) {
        const Strings lines = h.sentLines();
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines.front(), "sliderFilterIntensityChanged on");
        EXPECT_EQ(lines.back(), "sliderFilterIntensityChanged off");
        for (std::size_t i = 1; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].substr(0, value.size()), value);
        h.settle();
        h.clearSent();
    }

    test::PanelStoreHarness h;
    QWidget window;
    std::unique_ptr<EffectsPanelUIView> panel;
};

TEST_F(EffectsPanelTest, WithNoneSelectedOnlyTheIntensitySliderShowsAndItIsDisabled) {
    open();
    ASSERT_EQ(panel->effectViews().size(), 7u);
    for (EffectTileView* t : panel->effectViews()) {
        EXPECT_EQ(t->isRingShown(), t->kind() == ComplexShit::none);
        EXPECT_EQ(t->appliedDotAlpha(), t->kind() == ComplexShit::grain ? 1 : 0) << "grain's stored 30 shows";
    }
    EXPECT_EQ(tile(ComplexShit::none)->button()->accessibleDescription().toStdString(), "selected");
    EXPECT_EQ(tile(ComplexShit::grain)->button()->accessibleDescription().toStdString(), "applied");
    EXPECT_EQ(tile(ComplexShit::bloom)->button()->accessibleDescription().toStdString(), "");
    EXPECT_EQ(tile(ComplexShit::none)->titleLabel()->text().toStdString(), localized("panel.effect.none"));
    EXPECT_EQ(tile(ComplexShit::motion)->titleLabel()->text().toStdString(), localized("edit.option.blur"));
    EXPECT_TRUE(panel->intensitySlider()->isSliderDisabled());
    EXPECT_FALSE(panel->secondaryRow()->isVisible());
    EXPECT_FALSE(panel->tertiaryRow()->isVisible());
    EXPECT_FALSE(panel->blurModeControl()->isVisible());
    EXPECT_EQ(title(panel->intensityRow()), localized("panel.slider.intensity"));
    EXPECT_EQ(panel->appliedGridLayout(), false);
    EXPECT_FALSE(panel->rowEndFade()->isActive);
}

TEST_F(EffectsPanelTest, BloomShowsItsTwoParameterSlidersBoundToGlowAndThreshold) {
    open();
    tap(ComplexShit::bloom);
    EXPECT_EQ(h.haptics.count(), 1u);
    EXPECT_EQ(h.haptics.impacts->back(), ImpactFeedbackStyle::light);
    EXPECT_EQ(h.sentLines(), (Strings{"selectEffect"}));
    h.clearSent();
    EXPECT_TRUE(tile(ComplexShit::bloom)->isRingShown());
    EXPECT_FALSE(tile(ComplexShit::none)->isRingShown());
    EXPECT_FALSE(panel->intensitySlider()->isSliderDisabled());
    EXPECT_EQ(panel->intensitySlider()->maxValue(), 100);
    ASSERT_TRUE(panel->secondaryRow()->isVisible());
    ASSERT_TRUE(panel->tertiaryRow()->isVisible());
    EXPECT_FALSE(panel->blurModeControl()->isVisible());
    EXPECT_EQ(title(panel->secondaryRow()), localized("panel.slider.threshold"));
    EXPECT_EQ(title(panel->tertiaryRow()), localized("panel.slider.bloom_threshold"));
    EXPECT_EQ(panel->secondarySlider()->value(), h.state().glow());
    EXPECT_EQ(panel->tertiarySlider()->value(), h.state().threshold());
    EXPECT_EQ(panel->tertiarySlider()->minValue(), 0);

    drag(panel->secondarySlider(), 30);
    expectDrag("binding glow");
    EXPECT_EQ(h.state().glow(), panel->secondarySlider()->value());
    drag(panel->tertiarySlider(), -30);
    expectDrag("binding threshold");
    EXPECT_EQ(h.state().threshold(), panel->tertiarySlider()->value());

    tap(ComplexShit::bloom);
    EXPECT_EQ(h.sentLines(), (Strings{"selectEffect"})) << "the selected tile still sends";
    EXPECT_EQ(h.haptics.count(), 2u);
}

TEST_F(EffectsPanelTest, GrainEasesItsIntensityAndItsSizeStartsAtATenth) {
    open();
    tap(ComplexShit::grain);
    h.clearSent();
    EXPECT_EQ(panel->intensitySlider()->response(), SliderResponse::easeIn(0.4));
    EXPECT_EQ(panel->intensitySlider()->value(), 30);
    EXPECT_EQ(title(panel->secondaryRow()), localized("panel.slider.color"));
    EXPECT_EQ(title(panel->tertiaryRow()), localized("panel.slider.size"));
    EXPECT_EQ(panel->tertiarySlider()->minValue(), 0.1);
    drag(panel->tertiarySlider(), 20);
    expectDrag("binding size");
    tap(ComplexShit::glitch);
    EXPECT_EQ(panel->intensitySlider()->response(), SliderResponse::linear());
    EXPECT_FALSE(panel->secondaryRow()->isVisible()) << "glitch has the intensity slider alone";
    EXPECT_FALSE(panel->tertiaryRow()->isVisible());
}

TEST_F(EffectsPanelTest, MotionBlurSwitchesBetweenRadiusAndDirectionWithItsTabs) {
    open();
    tap(ComplexShit::motion);
    h.clearSent();
    BlurModeTabs* tabs = panel->blurModeControl();
    ASSERT_TRUE(tabs->isVisible());
    EXPECT_EQ(tabs->modes(), (std::vector<BlurMode>{BlurMode::spin, BlurMode::motion, BlurMode::zoom}));
    EXPECT_EQ(tabs->selectedIndex, 0);
    EXPECT_GT(test::brightest(tabs->labels()[0]), 230) << "the selected mode's title is white";
    EXPECT_LT(test::brightest(tabs->labels()[1]), 150);
    EXPECT_FALSE(panel->tertiaryRow()->isVisible());
    EXPECT_EQ(title(panel->secondaryRow()), localized("panel.slider.radius"));
    EXPECT_NEAR(panel->secondarySlider()->value(), 40, 1e-4);
    EXPECT_EQ(panel->secondarySlider()->maxValue(), 100);
    drag(panel->secondarySlider(), 25);
    expectDrag("setBlurRadius");
    EXPECT_NEAR(h.state().motionEditEntry()->blurRadius * 100, panel->secondarySlider()->value(), 1e-3);

    QTest::mouseClick(tabs->buttons()[0], Qt::LeftButton);
    h.settle();
    EXPECT_TRUE(h.sent().empty()) << "the selected mode sends nothing";
    const std::size_t haptics = h.haptics.count();
    QTest::mouseClick(tabs->buttons()[1], Qt::LeftButton);
    EXPECT_EQ(h.sentLines(), (Strings{"setBlurMode"}));
    EXPECT_EQ(h.haptics.count(), haptics + 1);
    h.settle();
    h.clearSent();
    EXPECT_EQ(tabs->selectedIndex, 1);
    EXPECT_EQ(title(panel->secondaryRow()), localized("panel.slider.direction"));
    EXPECT_EQ(panel->secondarySlider()->value(), h.state().direction());
    drag(panel->secondarySlider(), 30);
    expectDrag("binding direction");
    EXPECT_EQ(h.state().direction(), panel->secondarySlider()->value());
}

TEST_F(EffectsPanelTest, TheSelectedEffectsDotFollowsItsIntensityAcrossZero) {
    open();
    tap(ComplexShit::halation);
    h.clearSent();
    ASSERT_EQ(h.state().selectedEditIntensity(), 0);
    EXPECT_EQ(tile(ComplexShit::halation)->appliedDotAlpha(), 0);
    drag(panel->intensitySlider(), 40);
    expectDrag("binding selectedEditIntensity");
    EXPECT_GT(h.state().selectedEditIntensity(), 0);
    EXPECT_EQ(tile(ComplexShit::halation)->appliedDotAlpha(), 1);
    EXPECT_EQ(tile(ComplexShit::halation)->button()->accessibleDescription().toStdString(), "selected, applied");
    h.send(A::binding::set(State::selectedEditIntensityKey, 0.0));
    EXPECT_EQ(tile(ComplexShit::halation)->appliedDotAlpha(), 0);
    EXPECT_EQ(panel->intensitySlider()->value(), 0);
    tap(ComplexShit::none);
    for (EffectTileView* t : panel->effectViews()) EXPECT_EQ(t->appliedDotAlpha(), 0) << "none turns every effect off";
    EXPECT_TRUE(panel->intensitySlider()->isSliderDisabled());
}

TEST_F(EffectsPanelTest, NarrowPanelsInLargeWindowsShowTheTilesInAGridOfThree) {
    open(499);
    EXPECT_EQ(panel->appliedGridLayout(), true);
    EXPECT_FALSE(panel->effectsScrollView()->isVisible());
    EXPECT_TRUE(panel->gridStack()->isVisible());
    const auto rows = panel->gridStack()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(tile(ComplexShit::scratch)->parentWidget(), rows[2]);
    EXPECT_EQ(rows[2]->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 3u) << "scratch and two empty places";
    EXPECT_EQ(tile(ComplexShit::none)->parentWidget(), rows[0]);
    EXPECT_TRUE(tile(ComplexShit::none)->isRingShown()) << "the same tiles, moved";
    EXPECT_FALSE(panel->rowEndFade()->isActive);

    panel->resize(500, 320);
    EXPECT_EQ(panel->appliedGridLayout(), false);
    EXPECT_TRUE(panel->effectsScrollView()->isVisible());
    EXPECT_FALSE(panel->gridStack()->isVisible());
    EXPECT_TRUE(panel->gridStack()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).empty());
    for (EffectTileView* t : panel->effectViews()) EXPECT_EQ(t->parentWidget(), panel->effectsScrollView()->widget());
}

TEST_F(EffectsPanelTest, TheSelectedTileWearsARingInTheMainColour) {
    open();
    tap(ComplexShit::scratch);
    const QImage picture = tile(ComplexShit::scratch)->button()->grab().toImage();
    const QColor edge = picture.pixelColor(1, picture.height() / 2);
    const QColor main = assetColor(AssetColor::main);
    EXPECT_NEAR(edge.red(), main.red(), 40);
    EXPECT_NEAR(edge.green(), main.green(), 40);
    EXPECT_NEAR(edge.blue(), main.blue(), 40);
    const QImage plain = tile(ComplexShit::glitch)->button()->grab().toImage();
    EXPECT_GT(std::abs(plain.pixelColor(1, plain.height() / 2).green() - main.green()) +
                  std::abs(plain.pixelColor(1, plain.height() / 2).blue() - main.blue()),
              40);
}

} // namespace
} // namespace tw
