#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelEditLists.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"

#include "PanelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace tw {
namespace {

using State = PanelReducerState;

class PanelComputedValues : public ::testing::Test {
protected:
    void setIntensity(EditOption option, double intensity) {
        state_.modify(State::editCollectionKey, [&](std::vector<EditCollection>& edits) {
            std::find_if(edits.begin(), edits.end(), [option](const auto& e) { return e.option == option; })->intensity =
                intensity;
        });
    }

    test::PanelTestLoader chain_;
    State state_ = test::photoState(chain_.loader(), test::imageProject(), 40, 30);
};

TEST_F(PanelComputedValues, EditSummaries) {
    EXPECT_FALSE(state_.hasEdits());
    state_.modify(State::editCollectionKey, [](auto& e) { e[1].intensity = -20; });
    EXPECT_TRUE(state_.hasEdits());
    ASSERT_EQ(state_.appliedEditCollection().size(), 1u);
    EXPECT_EQ(state_.appliedEditCollection()[0].intensity, -20);
    EXPECT_FALSE(state_.hasActiveEffects());

    state_.restore(test::imageProject(), nullptr, nullptr, nullptr, test::preparedPhoto(4, 3));
    setIntensity(EditOption::scratch, 80);
    EXPECT_FALSE(state_.hasActiveEffects());
    EXPECT_TRUE(hasAnyActiveEffect(state_.editCollection()));
    setIntensity(EditOption::grain, 0.001);
    EXPECT_TRUE(state_.hasActiveEffects());
}

TEST_F(PanelComputedValues, CurvesAndWheelsCountAsEditsByTheirOwnTests) {
    CurvePointsByChannel curves = defaultCurves();
    curves[CurveChannel::red] = {CurvePoint(0, 0), CurvePoint(0.5, 0.6), CurvePoint(1, 1)};
    state_.set(State::curvesKey, curves);
    EXPECT_TRUE(state_.hasCurveEdits());
    EXPECT_TRUE(state_.hasEdits());

    curves[CurveChannel::red] = {CurvePoint(0, 0), CurvePoint(0.5, 0.5), CurvePoint(1, 1)};
    state_.set(State::curvesKey, curves);
    EXPECT_TRUE(state_.hasCurveEdits()) << "three points on the diagonal still count";
    curves[CurveChannel::red] = {CurvePoint(1, 1), CurvePoint(0, 0)};
    state_.set(State::curvesKey, curves);
    EXPECT_TRUE(state_.hasCurveEdits()) << "the identity points in the wrong order";
    state_.set(State::curvesKey, {});
    EXPECT_FALSE(state_.hasCurveEdits());

    state_.set(State::curvesKey, defaultCurves());
    ColorWheelsAdjustments wheels = ColorWheelsAdjustments::neutral();
    wheels.shadows.hue = 200;
    state_.set(State::colorWheelsKey, wheels);
    EXPECT_FALSE(state_.hasEdits()) << "a hue without strength changes nothing";
}

TEST_F(PanelComputedValues, MotionOverlayNeedsTheMotionToolAndNoCropOrMask) {
    setIntensity(EditOption::motion, 100);
    state_.set(State::editingModeKey, EditingMode::effects);
    state_.set(State::isNoneSelectedKey, false);
    state_.set(State::selectedEditOptionKey, EditOption::motion);
    EXPECT_TRUE(state_.isMotionEffectActive());
    state_.set(State::isCroppingKey, true);
    EXPECT_FALSE(state_.isMotionEffectActive());
    state_.set(State::isCroppingKey, false);
    state_.set(State::activeMaskIDKey, UUID::random());
    EXPECT_FALSE(state_.isMotionEffectActive());
}

TEST_F(PanelComputedValues, CropDisplayValues) {
    CropState crop = CropState::identity();
    crop.rect = Rect2D{0.1, 0.2, 0.5, 0.5};
    crop.quarterTurns = 1;
    crop.flipH = true;
    state_.set(State::cropKey, crop);
    state_.set(State::isCroppingKey, true);
    CropState expected = crop;
    expected.rect = Rect2D{0, 0, 1, 1};
    EXPECT_EQ(state_.effectiveCrop(), expected);

    CropState half = CropState::identity();
    half.rect = Rect2D{0, 0, 0.5, 1};
    state_.set(State::renderedCropKey, half);
    EXPECT_DOUBLE_EQ(*state_.renderedCropAspectRatio(), 20.0 / 30.0);
    half.quarterTurns = 1;
    state_.set(State::renderedCropKey, half);
    EXPECT_DOUBLE_EQ(*state_.renderedCropAspectRatio(), 1.5);
    state_.set(State::mediaSizeKey, Size2D{0, 0});
    EXPECT_FALSE(state_.renderedCropAspectRatio());
    EXPECT_FALSE(state_.cropTransform());
    EXPECT_FALSE(state_.effectiveCropTransform());
    EXPECT_EQ(state_.cropMaskScale(), 1.0f);
}

TEST_F(PanelComputedValues, EffectiveCropAspectRatio) {
    state_.set(State::mediaSizeKey, Size2D{1920, 1080});
    CropState crop = CropState::identity();
    crop.aspect = CropAspect::square;
    crop.rect = Rect2D{0.2, 0, 0.5, 1};
    state_.set(State::cropKey, crop);
    EXPECT_NEAR(*state_.effectiveCropAspectRatio(), 960.0 / 1080.0, 1e-12);

    state_.set(State::isCroppingKey, true);
    EXPECT_FALSE(state_.effectiveCropAspectRatio()) << "the whole frame while cropping is the identity";
    EXPECT_EQ(state_.cropMaskScale(), 1.0f);
    crop.quarterTurns = 1;
    state_.set(State::cropKey, crop);
    EXPECT_DOUBLE_EQ(*state_.effectiveCropAspectRatio(), 1080.0 / 1920.0);

    state_.set(State::isCroppingKey, false);
    crop.quarterTurns = 0;
    state_.set(State::cropKey, crop);
    state_.set(State::mediaSizeKey, Size2D{0.5, 0.5});
    EXPECT_DOUBLE_EQ(*state_.effectiveCropAspectRatio(), 0.5) << "a side below 1 counts as 1";
    state_.set(State::mediaSizeKey, Size2D{0, 1080});
    EXPECT_FALSE(state_.effectiveCropAspectRatio());
}

TEST_F(PanelComputedValues, AZoomedCropScalesMaskWidths) {
    CropState crop = CropState::identity();
    crop.rect = Rect2D{0.25, 0.25, 0.5, 0.5};
    state_.set(State::cropKey, crop);
    EXPECT_GT(state_.cropMaskScale(), 1.0f);
    crop.rect = Rect2D{0, 0, 1, 1};
    crop.aspect = CropAspect::wide169;
    state_.set(State::cropKey, crop);
    EXPECT_EQ(state_.cropMaskScale(), 1.0f);
}

TEST_F(PanelComputedValues, WarpingThroughTheIdentityKeepsThePoints) {
    const CropGeometry geometry(CropState::identity(), Size2D{100, 50});
    const std::vector<Float2> points{{0.1f, 0.2f}, {0.9f, 0.75f}};
    const auto warped = warpedPoints(points, geometry);
    ASSERT_EQ(warped.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(warped[i][0], points[i][0], 1e-6);
        EXPECT_NEAR(warped[i][1], points[i][1], 1e-6);
    }
    EXPECT_TRUE(warpedPoints({}, geometry).empty());
}

TEST_F(PanelComputedValues, TheActiveMaskAndItsBoundValues) {
    Mask first(MaskShape::radial);
    Mask sameId = first;
    sameId.feather = 0.1f;
    state_.set(State::masksKey, {first, sameId});

    state_.set(State::activeMaskIDKey, UUID::random());
    EXPECT_FALSE(state_.activeMask());
    EXPECT_EQ(state_.activeMaskFeatherPercent(), 0);
    EXPECT_TRUE(state_.activeMaskIsEnabled());
    EXPECT_FALSE(state_.activeMaskInvert());
    const auto before = state_.masks();
    state_.setActiveMaskFeatherPercent(50);
    state_.setActiveMaskInvert(true);
    EXPECT_EQ(state_.masks(), before);

    state_.set(State::activeMaskIDKey, first.id);
    EXPECT_EQ(state_.activeMaskIndex(), 0u);
    state_.setActiveMaskFeatherPercent(100);
    EXPECT_NEAR(state_.activeMaskFeatherPercent(), 100, 1e-4);
    EXPECT_NEAR(state_.masks()[0].feather, 0.7f, 1e-6);
    state_.setActiveMaskFeatherPercent(150);
    EXPECT_NEAR(state_.masks()[0].feather, 1.05f, 1e-6) << "the percentage is not clamped";
    state_.setActiveMaskFeatherPercent(0);
    EXPECT_EQ(state_.activeMaskFeatherPercent(), 0);
    state_.setActiveMaskIsEnabled(false);
    EXPECT_FALSE(state_.masks()[0].isEnabled);
    EXPECT_TRUE(state_.masks()[1].isEnabled) << "a later mask with the same id is never the active one";
}

TEST_F(PanelComputedValues, PeekingHidesOnlyTheFirstMaskWithTheId) {
    EXPECT_TRUE(state_.masksHidingPeekedMask().empty());
    Mask a(MaskShape::radial), b(MaskShape::linear);
    Mask sameIdAsA = a;
    state_.set(State::masksKey, {a, b, sameIdAsA});
    state_.set(State::peekedMaskIDKey, a.id);
    const auto shown = state_.masksHidingPeekedMask();
    EXPECT_FALSE(shown[0].isEnabled);
    EXPECT_TRUE(shown[1].isEnabled);
    EXPECT_TRUE(shown[2].isEnabled);
    EXPECT_TRUE(state_.masks()[0].isEnabled) << "the state itself is left alone";

    state_.modify(State::masksKey, [](auto& m) { m[1].isEnabled = false; });
    state_.set(State::peekedMaskIDKey, b.id);
    EXPECT_EQ(state_.masksHidingPeekedMask(), state_.masks());
}

TEST_F(PanelComputedValues, MaskOverlayVisibility) {
    EXPECT_TRUE(state_.isMaskOverlayVisible());
    Mask disabled(MaskShape::radial);
    disabled.isEnabled = false;
    state_.set(State::masksKey, {disabled});
    state_.set(State::activeMaskIDKey, disabled.id);
    state_.set(State::isMaskShapingSelectedKey, true);
    EXPECT_FALSE(state_.isMaskOverlayVisible());
    EXPECT_TRUE(state_.hasActiveMask());

    state_.set(State::masksKey, {});
    EXPECT_TRUE(state_.isMaskOverlayVisible());
    state_.set(State::isMaskShapingSelectedKey, false);
    state_.set(State::isSliderEditingKey, true);
    EXPECT_FALSE(state_.isMaskOverlayVisible());
}

TEST_F(PanelComputedValues, SliderRangeAndLookPanelValues) {
    state_.set(State::selectedEditOptionKey, EditOption::temperatureComp);
    EXPECT_EQ(state_.sliderRange(), (SliderRange{0, 100})) << "the look tab always shows 0...100";
    state_.set(State::editingModeKey, EditingMode::edit);
    EXPECT_EQ(state_.sliderRange(), (SliderRange{-100, 100}));
    EXPECT_FALSE(state_.isFilterIntensitySliderDisabled());
    state_.set(State::editingModeKey, EditingMode::effects);
    state_.set(State::selectedEditOptionKey, EditOption::grain);
    EXPECT_EQ(state_.sliderRange(), (SliderRange{0, 100}));
    state_.set(State::selectedEditOptionKey, EditOption::colorCurves);
    EXPECT_FALSE(state_.isEditingColorCurves());
    state_.set(State::editingModeKey, EditingMode::edit);
    EXPECT_TRUE(state_.isEditingColorCurves());

    state_.set(State::editingModeKey, EditingMode::filters);
    EXPECT_TRUE(state_.isFilterIntensitySliderDisabled()) << "no look";
    state_.set(State::selectedFilterKey, test::namedLook("Warm"));
    EXPECT_FALSE(state_.isFilterIntensitySliderDisabled());
    state_.set(State::selectedDirectoryKey, DirectoryName::myPresets);
    EXPECT_TRUE(state_.isFilterIntensitySliderDisabled());

    EXPECT_EQ(state_.availableDirectories().size(), 8u);
    EXPECT_EQ(state_.availableDirectories().front(), DirectoryName::cinematic);
    state_.set(State::savedPresetsKey, {PresetData{}});
    EXPECT_EQ(state_.availableDirectories().size(), 9u);
    EXPECT_EQ(state_.availableDirectories().front(), DirectoryName::myPresets);
}

TEST_F(PanelComputedValues, DisplayedTrimRangeAndStabilisationProgress) {
    const TrimRange trim{MediaTime::make(2, 1), MediaTime::make(5, 1)};
    const MediaTimeRange draft = MediaTimeRange::make(MediaTime::make(1, 1), MediaTime::make(3, 1));
    state_.set(State::trimKey, trim);
    state_.set(State::trimDraftKey, draft);
    state_.set(State::videoFileDurationKey, MediaTime::indefinite);
    EXPECT_FALSE(state_.displayedTrimRange());
    state_.set(State::videoFileDurationKey, MediaTime::make(12, 1));
    EXPECT_EQ(state_.displayedTrimRange(), draft);
    state_.set(State::trimDraftKey, std::nullopt);
    EXPECT_EQ(state_.displayedTrimRange(), MediaTimeRange::make(MediaTime::make(2, 1), MediaTime::make(3, 1)));
    state_.set(State::trimKey, std::nullopt);
    EXPECT_EQ(state_.displayedTrimRange(), MediaTimeRange::make(MediaTime::zero, MediaTime::make(12, 1)));

    state_.set(State::isStabilizingKey, true);
    EXPECT_FALSE(state_.showsStabilizationProgress());
    state_.set(State::stabilizationProgressKey, 0.4);
    EXPECT_TRUE(state_.showsStabilizationProgress());
    state_.set(State::isStabilizingKey, false);
    EXPECT_FALSE(state_.showsStabilizationProgress());
}

TEST_F(PanelComputedValues, SelectedHSLBandKeepsTheDictionarySparse) {
    struct Case {
        const char* what;
        std::optional<HSLBandValues> before;
        std::function<void(State&)> write;
        std::optional<HSLBandValues> after;
    };
    const std::vector<Case> cases = {
        {"hue into an empty band", std::nullopt, [](State& s) { s.setSelectedHSLHue(30); }, HSLBandValues{30, 0, 0}},
        {"hue back to 0", HSLBandValues{30, 0, 0}, [](State& s) { s.setSelectedHSLHue(0); }, std::nullopt},
        {"a negligible value into an empty band", std::nullopt, [](State& s) { s.setSelectedHSLLuminance(0.009); },
         std::nullopt},
        {"saturation leaving only negligible values", HSLBandValues{0, 0.5, 0},
         [](State& s) { s.setSelectedHSLSaturation(0.005); }, std::nullopt},
        {"saturation beside a hue", HSLBandValues{20, 0.5, 0}, [](State& s) { s.setSelectedHSLSaturation(0.005); },
         HSLBandValues{20, 0.005, 0}},
        {"a negative negligible value", HSLBandValues{0, 0.5, 0}, [](State& s) { s.setSelectedHSLSaturation(-0.005); },
         std::nullopt},
    };
    for (const auto& c : cases) {
        HSLAdjustments hsl;
        if (c.before) hsl.bands[HSLBand::orange] = *c.before;
        state_.set(State::hslAdjustmentsKey, hsl);
        state_.set(State::selectedHSLBandKey, HSLBand::orange);
        c.write(state_);
        const auto& bands = state_.hslAdjustments().bands;
        const auto found = bands.find(HSLBand::orange);
        EXPECT_EQ(found != bands.end() ? std::optional(found->second) : std::nullopt, c.after) << c.what;
    }
    EXPECT_EQ(state_.selectedHSLSaturation(), 0.0);
}

TEST_F(PanelComputedValues, SelectedWheelLuminanceWritesOnlyItsWheel) {
    ColorWheelsAdjustments wheels = ColorWheelsAdjustments::neutral();
    wheels.highlights = ColorWheelValues{90, 30, 5};
    state_.set(State::colorWheelsKey, wheels);
    state_.set(State::selectedColorWheelBandKey, ColorWheelBand::highlights);
    EXPECT_EQ(state_.selectedColorWheelLuminance(), 5);
    state_.setSelectedColorWheelLuminance(-250);
    wheels.highlights.luminance = -250;
    EXPECT_EQ(state_.colorWheels(), wheels);
}

TEST_F(PanelComputedValues, LookAndEffectLookups) {
    EXPECT_FALSE(state_.selectedFilterKind());
    const FilterData warm = test::namedLook("Warm");
    state_.set(State::selectedFilterKey, warm);
    EXPECT_FALSE(state_.selectedFilterKind()) << "listed nowhere";
    FilterData renamed = warm;
    renamed.name = "Other name";
    state_.set(State::filtersDataDictKey, {{DirectoryName::dark, {test::namedLook("Warm"), renamed}}});
    EXPECT_EQ(state_.selectedFilterKind(), DirectoryName::dark) << "matched by id, not by name";

    std::vector<EditCollection> edits = defaultEditEntries(loadedPanelEditOptions());
    const auto set = [&edits](EditOption option, double intensity) {
        std::find_if(edits.begin(), edits.end(), [option](const auto& e) { return e.option == option; })->intensity =
            intensity;
    };
    EXPECT_FALSE(firstActiveEffectOption(edits));
    EXPECT_FALSE(firstActiveEffectOption({}));
    set(EditOption::scratch, 0.3);
    EXPECT_EQ(firstActiveEffectOption(edits), EditOption::scratch);
    set(EditOption::scratch, -1);
    EXPECT_FALSE(firstActiveEffectOption(edits));
    set(EditOption::motion, 10);
    set(EditOption::bloom, 10);
    EXPECT_EQ(firstActiveEffectOption(edits), EditOption::bloom) << "the kinds' order decides";
    EXPECT_EQ(firstActiveEffectEntry(edits)->option, EditOption::bloom);
    EXPECT_EQ(firstFilter("Warm", {{test::namedLook("Cool"), warm}})->id, warm.id);
}

} // namespace
} // namespace tw
