#include "Features/TabBar/ProjectsTab/PanelView/View/Color/ColorPanelReadouts.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/ColorWheelsPanelLayout.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/EffectSelection.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/HSLBandSwatch.h"

#include "Platform/Foundation/Localizer.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw {
namespace {

using Layout = ColorWheelsPanelLayout;

Layout layout(double width, double height, bool card) {
    return Layout::make({.width = width, .height = height, .tabsWidth = 300, .captionHeight = 28, .card = card});
}

TEST(ColorWheelsPanelLayoutTest, TheWheelKeeps140PointsWithRoomAndShrinksToNoLessThan96) {
    struct Case {
        double height;
        bool card;
        double wheel;
    };
    const Case cases[] = {
        {400, false, 140}, {196, false, 140}, {150, false, 96}, {120, false, 96}, {40, false, 96},
        {400, true, 140},  {200, true, 200 - 16 - 40 - 8 - 28},   {100, true, 96},
    };
    for (const Case& c : cases) {
        const Layout l = layout(600, c.height, c.card);
        EXPECT_EQ(l.wheel.width, c.wheel) << c.height << (c.card ? " card" : " side");
        EXPECT_EQ(l.wheel.height, l.wheel.width);
    }
}

TEST(ColorWheelsPanelLayoutTest, SideLayoutCentresTheBlockWithCaptionsBesideWheelAndSlider) {
    const Layout l = layout(600, 300, false);
    // Tabs 34, gap 6, wheel 140: a 180-point block in the middle of 300.
    EXPECT_EQ(l.tabs, (Layout::Frame{150, 60, 300, 34}));
    EXPECT_EQ(l.wheel, (Layout::Frame{230, 100, 140, 140}));
    EXPECT_EQ(l.luminanceHost, (Layout::Frame{230 - 34 - 22, 106, 44, 128}));
    EXPECT_EQ(l.luminanceCaption.right(), l.luminanceHost.centerX() - 18);
    EXPECT_EQ(l.luminanceCaption.centerY(), l.wheel.centerY());
    EXPECT_EQ(l.hueCaption.x, l.wheel.right() + 26);
    EXPECT_EQ(l.hueCaption.centerY(), l.wheel.centerY() - 22);
    EXPECT_EQ(l.strengthCaption.centerY(), l.wheel.centerY() + 22);
}

TEST(ColorWheelsPanelLayoutTest, CardLayoutPutsTheLuminanceCaptionUnderTheSliderAndNearsTheOthers) {
    const Layout l = layout(400, 400, true);
    EXPECT_EQ(l.wheel.centerX(), 200 - 8);
    EXPECT_EQ(l.luminanceCaption.y, l.wheel.bottom() + 8);
    EXPECT_EQ(l.luminanceCaption.centerX(), l.luminanceHost.centerX());
    EXPECT_EQ(l.luminanceCaption.width, 84);
    EXPECT_EQ(l.hueCaption.x, l.wheel.right() + 12);
    // The block now ends with the luminance caption: tabs to caption centred in the panel.
    EXPECT_DOUBLE_EQ(l.tabs.y, 400 - l.luminanceCaption.bottom());
}

TEST(ColorWheelsPanelLayoutTest, CardLayoutOnlyInNarrowRegularTabletWindowsOrBesideASystemBar) {
    struct Case {
        bool regularTablet;
        double width;
        bool bar;
        bool card;
    };
    const Case cases[] = {
        {true, 499, false, true}, {true, 500, false, false}, {true, 0, false, false}, {true, 800, true, false},
        {false, 300, false, false}, {false, 300, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Layout::wantsCardLayout(c.regularTablet, c.width, c.bar), c.card)
            << c.regularTablet << " " << c.width << " " << c.bar;
}

TEST(ColorPanelReadoutsTest, WholeNumbersWithTheHueInDegreesAndNoNegativeZero) {
    EXPECT_EQ(hueReadout(359.6), "360\u00B0");
    EXPECT_EQ(hueReadout(0), "0\u00B0");
    EXPECT_EQ(valueReadout(-37.6), "-38");
    EXPECT_EQ(valueReadout(0.4), "0");
    EXPECT_EQ(valueReadout(-0.4), "0");
    EXPECT_EQ(valueReadout(100), "100");
}

TEST(ColorPanelReadoutsTest, EditMarksNeedAtLeastAHundredthAndIgnoreAWheelsHue) {
    EXPECT_FALSE(wheelBandIsEdited({.hue = 200, .strength = 0, .luminance = 0}));
    EXPECT_TRUE(wheelBandIsEdited({.hue = 0, .strength = 0, .luminance = 5}));
    EXPECT_TRUE(wheelBandIsEdited({.hue = 0, .strength = 0.01, .luminance = 0}));
    EXPECT_FALSE(wheelBandIsEdited({.hue = 0, .strength = 0.0099, .luminance = -0.0099}));
    EXPECT_TRUE(hslBandIsEdited({.hue = 0, .saturation = 0, .luminance = -0.01}));
    EXPECT_TRUE(hslBandIsEdited({.hue = 0.01, .saturation = 0, .luminance = 0}));
    EXPECT_FALSE(hslBandIsEdited({.hue = 0.0099, .saturation = -0.0099, .luminance = 0.005}));
}

TEST(HSLBandSwatchTest, EachBandHasItsHueAtTheMutedSaturationAndBrightness) {
    const std::vector<double> hues{0, 30, 60, 120, 180, 240, 285, 315};
    for (std::size_t i = 0; i < hues.size(); ++i) EXPECT_EQ(HSLBandSwatch::hueDegrees(allHSLBands()[i]), hues[i]);
    const double low = 0.62 * (1 - 0.55);
    const RGBColor red = HSLBandSwatch::color(HSLBand::red);
    EXPECT_NEAR(red.red, 0.62, 1e-12);
    EXPECT_NEAR(red.green, low, 1e-12);
    EXPECT_NEAR(red.blue, low, 1e-12);
    const RGBColor aqua = HSLBandSwatch::color(HSLBand::aqua);
    EXPECT_NEAR(aqua.red, low, 1e-12);
    EXPECT_NEAR(aqua.green, 0.62, 1e-12);
    EXPECT_NEAR(aqua.blue, 0.62, 1e-12);
    const RGBColor purple = HSLBandSwatch::color(HSLBand::purple); // 285: between blue and magenta
    EXPECT_NEAR(purple.blue, 0.62, 1e-12);
    EXPECT_NEAR(purple.red, low + (0.62 - low) * 0.75, 1e-12);
    EXPECT_EQ(purple.alpha, 1);
}

TEST(EffectKindsTest, NoneHasNoToolAndEveryEffectItsNamesake) {
    const std::vector<std::optional<EditOption>> options{std::nullopt,      EditOption::bloom,  EditOption::grain,
                                                         EditOption::halation, EditOption::motion, EditOption::glitch,
                                                         EditOption::scratch};
    ASSERT_EQ(allComplexShitCases().size(), options.size());
    for (std::size_t i = 0; i < options.size(); ++i) EXPECT_EQ(editOption(allComplexShitCases()[i]), options[i]) << i;
    EXPECT_EQ(effectTitle(ComplexShit::none), localized("panel.effect.none"));
    EXPECT_EQ(effectTitle(ComplexShit::motion), localized("edit.option.blur"));
    EXPECT_EQ(effectTitle(ComplexShit::scratch), localized("edit.option.scratch"));
}

EditCollection entry(EditOption option, double intensity) {
    EditCollection e;
    e.option = option;
    e.intensity = intensity;
    return e;
}

TEST(EffectSelectionTest, SelectedEffectCountsItsLiveIntensityOthersTheirStoredEntry) {
    const std::vector<EditCollection> edits{entry(EditOption::bloom, 0), entry(EditOption::grain, 30),
                                            entry(EditOption::grain, 0), entry(EditOption::halation, 0)};
    EffectSelection s{.isNoneSelected = false, .selectedEditOption = EditOption::bloom, .selectedEditIntensity = 12,
                      .editCollection = edits};
    EXPECT_TRUE(s.isTileSelected(ComplexShit::bloom));
    EXPECT_FALSE(s.isTileSelected(ComplexShit::none));
    EXPECT_TRUE(s.isEffectApplied(ComplexShit::bloom)) << "the live value, not the stored 0";
    EXPECT_TRUE(s.isEffectApplied(ComplexShit::grain)) << "the first grain entry";
    EXPECT_FALSE(s.isEffectApplied(ComplexShit::halation));
    EXPECT_FALSE(s.isEffectApplied(ComplexShit::glitch)) << "no entry";
    EXPECT_FALSE(s.isEffectApplied(ComplexShit::none));
    s.selectedEditIntensity = 0;
    EXPECT_FALSE(s.isEffectApplied(ComplexShit::bloom));
    s.isNoneSelected = true;
    EXPECT_TRUE(s.isTileSelected(ComplexShit::none));
    EXPECT_FALSE(s.isTileSelected(ComplexShit::bloom));
    EXPECT_FALSE(s.isEffectSelected(EditOption::bloom));
    EXPECT_FALSE(s.isEffectApplied(ComplexShit::bloom)) << "with none selected bloom counts by its entry";
}

TEST(EffectSelectionTest, MotionBlurWithoutAnEntryIsSpinAtRadius25) {
    EffectSelection s{.isNoneSelected = false, .selectedEditOption = EditOption::motion};
    EXPECT_EQ(s.motionBlurMode(), BlurMode::spin);
    EXPECT_EQ(s.motionBlurRadius(), 25);
    const auto controls = s.controls({});
    ASSERT_TRUE(controls.secondary);
    EXPECT_EQ(controls.secondary->title, localized("panel.slider.radius"));
    EXPECT_EQ(controls.secondary->value, 25);

    std::vector<EditCollection> edits{entry(EditOption::motion, 40)};
    edits[0].blurMode = BlurMode::zoom;
    edits[0].blurRadius = 0.6f;
    s.editCollection = edits;
    EXPECT_EQ(s.motionBlurMode(), BlurMode::zoom);
    EXPECT_NEAR(s.motionBlurRadius(), 60, 1e-5);
}

TEST(EffectSelectionTest, EachEffectGetsItsRowsTitlesRangesAndTargets) {
    using T = EffectSliderTarget;
    const EffectParameters p{.glow = 0.3, .threshold = 0.6, .size = 0.2, .direction = 45};
    std::vector<EditCollection> motionEdits{entry(EditOption::motion, 40)};
    motionEdits[0].blurMode = BlurMode::motion;
    struct Case {
        EditOption option;
        bool none;
        std::span<const EditCollection> edits;
        std::optional<EffectSliderSetup> secondary, tertiary;
        bool tabs;
        SliderResponse response;
    };
    const Case cases[] = {
        {EditOption::bloom, false, {}, EffectSliderSetup{localized("panel.slider.threshold"), 0, 1, 0.3, T::glow},
         EffectSliderSetup{localized("panel.slider.bloom_threshold"), 0, 1, 0.6, T::threshold}, false, SliderResponse::linear()},
        {EditOption::halation, false, {}, EffectSliderSetup{localized("panel.slider.threshold"), 0, 1, 0.3, T::glow},
         EffectSliderSetup{localized("panel.slider.bloom_threshold"), 0, 1, 0.6, T::threshold}, false, SliderResponse::linear()},
        {EditOption::grain, false, {}, EffectSliderSetup{localized("panel.slider.color"), 0, 1, 0.3, T::glow},
         EffectSliderSetup{localized("panel.slider.size"), 0.1, 1, 0.2, T::size}, false, SliderResponse::easeIn(0.4)},
        {EditOption::motion, false, motionEdits, EffectSliderSetup{localized("panel.slider.direction"), 0, 100, 45, T::direction},
         std::nullopt, true, SliderResponse::linear()},
        {EditOption::glitch, false, {}, std::nullopt, std::nullopt, false, SliderResponse::linear()},
        {EditOption::scratch, false, {}, std::nullopt, std::nullopt, false, SliderResponse::linear()},
        {EditOption::bloom, true, {}, std::nullopt, std::nullopt, false, SliderResponse::linear()},
    };
    for (const Case& c : cases) {
        const EffectSelection s{.isNoneSelected = c.none, .selectedEditOption = c.option, .editCollection = c.edits};
        const EffectControls controls = s.controls(p);
        const std::string name = std::string(localizationKey(c.option)) + (c.none ? " (none)" : "");
        EXPECT_EQ(controls.secondary, c.secondary) << name;
        EXPECT_EQ(controls.tertiary, c.tertiary) << name;
        EXPECT_EQ(controls.showsSecondary, c.secondary.has_value()) << name;
        EXPECT_EQ(controls.showsTertiary, c.tertiary.has_value()) << name;
        EXPECT_EQ(controls.showsBlurTabs, c.tabs) << name;
        EXPECT_EQ(controls.intensityResponse, c.response) << name;
    }
}

TEST(EffectSelectionTest, GridRowsOfThreeEndWithEmptyPlaces) {
    const auto rows = gridPlaces(7, 3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::optional<std::size_t>>{0, 1, 2}));
    EXPECT_EQ(rows[2], (std::vector<std::optional<std::size_t>>{6, std::nullopt, std::nullopt}));
    EXPECT_EQ(gridPlaces(6, 3).size(), 2u);
    EXPECT_TRUE(gridPlaces(0, 3).empty());
}

} // namespace
} // namespace tw
