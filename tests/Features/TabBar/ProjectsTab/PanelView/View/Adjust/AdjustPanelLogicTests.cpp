/*
 * Checks the decisions behind the adjust panel without building a widget: which rows it lists, how
 * they are tinted and dotted, which controls an option shows, what the menus offer and where the
 * frames go. The AdjustLogic cases set keys straight on a PanelReducerState, send no actions, and
 * compare the plan or struct that a plain function returns. The geometry cases need no state and
 * feed an AdjustPanelEnvironment of class, flags and size to static functions. AdjustLayoutModes
 * is the exception, since it remembers its last pass, so the order of the apply() calls in its
 * test matters.
 */
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustMenus.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustOptionControls.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustPanelGeometry.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustRows.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/ToolSymbols.h"

#include "Domain/State/PanelTestSupport.h"
#include "Rendering/MaskOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

using State = PanelReducerState;
using Item = AdjustRowItem;
using Kind = AdjustRowItem::Kind;

// Flattens a plan to its items in row order, so one comparison catches a missing, extra, doubled
// or misplaced row.
std::vector<Item> items(const AdjustRowPlan& plan) {
    std::vector<Item> out;
    for (const auto& row : plan.rows) out.push_back(row.item);
    return out;
}

// Names the rows that ask for a divider after them. An empty result means the plan draws no
// divider at all.
std::vector<Item> dividersAfter(const AdjustRowPlan& plan) {
    std::vector<Item> out;
    for (const auto& row : plan.rows)
        if (row.dividerAfter) out.push_back(row.item);
    return out;
}

// Copies the id before the mask is moved into the list, because the moved mask must not be read
// afterwards. With select left true the new mask becomes the active one, so a second call takes
// over from the first mask, which stays in the list.
UUID addMask(State& state, Mask mask, bool select = true) {
    const UUID id = mask.id;
    state.modify(State::masksKey, [&](std::vector<Mask>& masks) { masks.push_back(std::move(mask)); });
    if (select) state.set(State::activeMaskIDKey, id);
    return id;
}

// Writes the value to the entries of that option and adds nothing when the option is absent, so a
// test relying on the change needs the option in the collection. Values are on the display scale,
// which is why a default passes through displayValue() first.
void setIntensity(State& state, EditOption option, double value) {
    state.modify(State::editCollectionKey, [&](std::vector<EditCollection>& edits) {
        for (EditCollection& e : edits)
            if (e.option == option) e.intensity = value;
    });
}

// GoogleTest builds a new fixture for each test, so a test may change photo and video freely
// without affecting the next one.
class AdjustLogic : public ::testing::Test {
protected:
    // Declared before the two states because members are initialised in order and both are built
    // from it.
    test::PanelTestLoader loader;
    State photo = test::photoState(loader.loader());
    State video = test::videoState(loader.loader());
};

// ---- rows ----

TEST_F(AdjustLogic, StripListsPanelOptionsThenMaskThenToolsWithDividers) {
    const AdjustRowPlan photoPlan = planOptionRows(photo, false);
    // The expected rows come from the photo's own edit collection, in its order, so the test
    // checks the filter and the order rather than a fixed list of options.
    std::vector<Item> expected;
    for (const EditCollection& e : photo.editCollection())
        if (isAdjustPanelOption(e.option)) expected.push_back(Item::of(e.option));
    // front() on an empty vector is undefined, so the test has to stop here if no option passes
    // the filter.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected.front(), Item::of(EditOption::source));
    expected.push_back(Item::maskTool());
    expected.push_back(Item::cropTool());
    EXPECT_EQ(items(photoPlan), expected);
    // Two dividers make three groups: the source, the other options with the mask tool, and the
    // crop tool.
    EXPECT_EQ(dividersAfter(photoPlan), (std::vector<Item>{Item::of(EditOption::source), Item::maskTool()}));
    EXPECT_FALSE(photoPlan.showsGridSourceRow);

    const auto videoItems = items(planOptionRows(video, false));
    // Guards end() - 3 below, which would step before the start of a shorter list.
    ASSERT_GE(videoItems.size(), 3u);
    EXPECT_EQ(std::vector<Item>(videoItems.end() - 3, videoItems.end()),
              (std::vector<Item>{Item::trimTool(), Item::stabilizeTool(), Item::cropTool()}));
}

TEST_F(AdjustLogic, CompensationsAndEffectsNeverGetARow) {
    for (const Item& item : items(planOptionRows(video, false))) {
        if (!item.isOption()) continue;
        EXPECT_NE(item.option, EditOption::exposureComp);
        EXPECT_NE(item.option, EditOption::temperatureComp);
        for (EditOption effect : effectOptions()) EXPECT_NE(item.option, effect) << name(effect);
    }
}

TEST_F(AdjustLogic, GridHasNoSourceButtonButItsSourceRowWhenTheProjectHasSource) {
    const AdjustRowPlan grid = planOptionRows(video, true);
    EXPECT_TRUE(grid.showsGridSourceRow);
    EXPECT_TRUE(dividersAfter(grid).empty());
    for (const Item& item : items(grid)) EXPECT_NE(item, Item::of(EditOption::source));

    // The same video loses its grid source row once source leaves the edit collection, so the row
    // depends on that entry and not on the state being a video.
    video.modify(State::editCollectionKey, [](std::vector<EditCollection>& edits) {
        std::erase_if(edits, [](const EditCollection& e) { return e.option == EditOption::source; });
    });
    EXPECT_FALSE(planOptionRows(video, true).showsGridSourceRow);
}

TEST_F(AdjustLogic, ActiveMaskShowsOnlyItsLocalOptionsAndTheMaskTool) {
    addMask(video, Mask(MaskShape::radial));
    // The plan must be the same in both arrangements: an active mask overrides the grid's source
    // row as well as the strip's dividers.
    for (bool grid : {false, true}) {
        const AdjustRowPlan plan = planOptionRows(video, grid);
        std::vector<Item> expected;
        for (EditOption option : maskOptions()) expected.push_back(Item::of(option));
        expected.push_back(Item::maskTool());
        EXPECT_EQ(items(plan), expected);
        // Ten local options and the mask tool: 10 + 1 = 11.
        EXPECT_EQ(plan.rows.size(), 11u);
        EXPECT_TRUE(dividersAfter(plan).empty());
        EXPECT_FALSE(plan.showsGridSourceRow);
    }
}

TEST_F(AdjustLogic, RowTintFollowsSelectionAndOpenTools) {
    photo.set(State::selectedEditOptionKey, EditOption::contrast);
    EXPECT_EQ(rowTint(photo, Item::of(EditOption::contrast)), AdjustRowTint::white);
    EXPECT_EQ(rowTint(photo, Item::of(EditOption::exposure)), AdjustRowTint::inactive);
    EXPECT_EQ(rowTint(photo, Item::maskTool()), AdjustRowTint::inactive);

    // Contrast is still the selected option here, but an open crop tool takes the white tint away
    // from it.
    photo.set(State::isCroppingKey, true);
    EXPECT_EQ(rowTint(photo, Item::of(EditOption::contrast)), AdjustRowTint::inactive);
    EXPECT_EQ(rowTint(photo, Item::cropTool()), AdjustRowTint::white);
    photo.set(State::isCroppingKey, false);

    // Trimming leaves no option slider (the last effect's, say) behind.
    State clip = test::videoState(loader.loader());
    clip.set(State::isTrimmingKey, true);
    const auto trimming = optionControls(clip, EditOption::scratch, false);
    EXPECT_FALSE(trimming.centerShown || trimming.curvesShown || trimming.cropShown);

    // The mask tool has three levels: inactive without an active mask, dimmed white with one, and
    // full white once shaping is selected. Shaping also takes the white from contrast, which is
    // still selected.
    addMask(photo, Mask(MaskShape::rectangle));
    EXPECT_EQ(rowTint(photo, Item::maskTool()), AdjustRowTint::dimmedWhite);
    photo.set(State::isMaskShapingSelectedKey, true);
    EXPECT_EQ(rowTint(photo, Item::maskTool()), AdjustRowTint::white);
    EXPECT_EQ(rowTint(photo, Item::of(EditOption::contrast)), AdjustRowTint::inactive);
}

TEST_F(AdjustLogic, DotsMarkChangedItems) {
    for (const Item& item : items(planOptionRows(video, false))) EXPECT_FALSE(rowItemIsModified(video, item));

    // The compensation has no row of its own, so the dot on the exposure row is the place where
    // its change shows, even with exposure itself untouched.
    setIntensity(video, EditOption::exposureComp, 10);
    EXPECT_TRUE(rowItemIsModified(video, Item::of(EditOption::exposure))) << "the compensation counts";
    setIntensity(video, EditOption::contrast, 5);
    EXPECT_TRUE(rowItemIsModified(video, Item::of(EditOption::contrast)));
    // The default is converted to the display scale before it is stored, so the comparison can
    // find the value exactly unchanged.
    setIntensity(video, EditOption::contrast, displayValue(EditOption::contrast, defaultValue(EditOption::contrast)));
    EXPECT_FALSE(rowItemIsModified(video, Item::of(EditOption::contrast))) << "back exactly at its default";

    // The radius rests at 50, so 49 is enough for a dot although the vignette's own intensity has
    // not moved.
    video.set(State::vignetteRadiusKey, 49.0);
    EXPECT_TRUE(rowItemIsModified(video, Item::of(EditOption::vignette)));

    auto curves = defaultCurves();
    // Inserting after the first point needs a default curve that is not empty. The other channels
    // keep their defaults, so one altered channel is enough for the dot.
    curves[CurveChannel::red].insert(curves[CurveChannel::red].begin() + 1, CurvePoint{0.5, 0.6});
    video.set(State::curvesKey, curves);
    EXPECT_TRUE(rowItemIsModified(video, Item::of(EditOption::colorCurves)));
    curves = defaultCurves();
    curves.erase(CurveChannel::blue);
    video.set(State::curvesKey, curves);
    EXPECT_TRUE(rowItemIsModified(video, Item::of(EditOption::colorCurves))) << "a channel missing";

    // Starts from the identity and changes the flip alone, which shows that a crop counts as
    // modified without any change to its other fields.
    video.set(State::cropKey, [] {
        CropState crop = CropState::identity();
        crop.flipH = true;
        return crop;
    }());
    EXPECT_TRUE(rowItemIsModified(video, Item::cropTool()));
    // A default TrimRange is enough for the dot. The loop at the top has already shown that the
    // trim row has none before this.
    video.set(State::trimKey, TrimRange{});
    EXPECT_TRUE(rowItemIsModified(video, Item::trimTool()));
}

TEST_F(AdjustLogic, WithAMaskActiveDotsFollowTheMasksLocalValues) {
    // The global collection gets 30 for exposure and the mask gets 12 for contrast, so each dot
    // tells which of the two places was read.
    setIntensity(photo, EditOption::exposure, 30);
    Mask mask(MaskShape::rectangle);
    mask.adjustments.contrast = 12;
    addMask(photo, mask);
    EXPECT_FALSE(rowItemIsModified(photo, Item::of(EditOption::exposure))) << "the global exposure does not count";
    EXPECT_TRUE(rowItemIsModified(photo, Item::of(EditOption::contrast)));
    EXPECT_TRUE(rowItemIsModified(photo, Item::maskTool()));
    photo.set(State::activeMaskIDKey, UUID::random()); // names no mask
    // The 12 still sits in the stored mask, but the active id no longer leads to it, and the
    // global contrast was never changed.
    EXPECT_FALSE(rowItemIsModified(photo, Item::of(EditOption::contrast)));
}

// ---- option controls and sliders ----

TEST_F(AdjustLogic, CompRowByOptionFootageAndMask) {
    // One option on one kind of footage, with or without an active mask, and the comp row expected
    // for it. The title and the two flags are separate: exposure on regular footage still has its
    // comp title while neither comp slider is shown.
    struct Case {
        EditOption option;
        CurrentBaseLog log;
        bool masked;
        std::string compTitle;
        bool compBidirectional;
        bool compUnidirectional;
    };
    const Case cases[] = {
        {EditOption::exposure, CurrentBaseLog::appleLog, false, "edit.option.log-exposure", true, false},
        {EditOption::exposure, CurrentBaseLog::regular, false, "edit.option.log-exposure", false, false},
        {EditOption::exposure, CurrentBaseLog::appleLog, true, "edit.option.log-exposure", false, false},
        {EditOption::temperature, CurrentBaseLog::dLogM, false, "edit.option.log-temp", true, false},
        {EditOption::vignette, CurrentBaseLog::regular, false, "edit.option.vignette_radius", false, true},
        {EditOption::vignette, CurrentBaseLog::appleLog, false, "edit.option.vignette_radius", false, true},
        {EditOption::contrast, CurrentBaseLog::appleLog, false, "", false, false},
    };
    for (const Case& c : cases) {
        // A new state for each case keeps the profile and the mask of one case out of the next.
        State state = test::videoState(loader.loader());
        state.set(State::currentBaseLogKey, c.log);
        if (c.masked) addMask(state, Mask(MaskShape::radial));
        const AdjustOptionControls controls = optionControls(state, c.option, false);
        // Names the failing case in the output, since the checks below share their lines across
        // the whole table.
        const std::string label = std::string(name(c.option)) + (c.masked ? " masked" : "");
        EXPECT_TRUE(controls.centerShown) << label;
        EXPECT_EQ(controls.titleKey, localizationKey(c.option)) << label;
        EXPECT_EQ(controls.compTitleKey, c.compTitle) << label;
        EXPECT_EQ(controls.compBidirectionalShown, c.compBidirectional) << label;
        EXPECT_EQ(controls.compUnidirectionalShown, c.compUnidirectional) << label;
        EXPECT_TRUE(controls.valueShown && controls.sliderContainerShown && !controls.sourceButtonShown) << label;
    }
}

TEST_F(AdjustLogic, SubPanelsGeometryToolsAndTheGridSourceHideTheCentre) {
    // The curves editor, HSL and the colour wheels take the place of the centre, so at most the
    // centre or one of them is up.
    const auto curves = optionControls(photo, EditOption::colorCurves, false);
    EXPECT_TRUE(curves.curvesShown);
    EXPECT_FALSE(curves.centerShown);
    EXPECT_TRUE(optionControls(photo, EditOption::hsl, false).hslShown);
    EXPECT_TRUE(optionControls(photo, EditOption::colorWheels, false).colorWheelsShown);

    const auto source = optionControls(photo, EditOption::source, false);
    EXPECT_TRUE(source.centerShown);
    EXPECT_TRUE(source.sourceButtonShown);
    EXPECT_FALSE(source.valueShown || source.sliderContainerShown || source.compRowShown());
    EXPECT_FALSE(optionControls(photo, EditOption::source, true).centerShown) << "the grid's source row stands in";

    // Cropping wins over the option passed in: color curves would open its editor, but the crop
    // panel alone is shown.
    photo.set(State::isCroppingKey, true);
    const auto cropping = optionControls(photo, EditOption::colorCurves, false);
    EXPECT_TRUE(cropping.cropShown);
    EXPECT_FALSE(cropping.curvesShown || cropping.centerShown);
    photo.set(State::isCroppingKey, false);

    // Trimming leaves no option slider (the last effect's, say) behind.
    State clip = test::videoState(loader.loader());
    clip.set(State::isTrimmingKey, true);
    const auto trimming = optionControls(clip, EditOption::scratch, false);
    EXPECT_FALSE(trimming.centerShown || trimming.curvesShown || trimming.cropShown);

    // With a mask active the same option falls back to the centre controls under its own title,
    // because the curves editor is not offered for a mask.
    addMask(photo, Mask(MaskShape::rectangle));
    const auto masked = optionControls(photo, EditOption::colorCurves, false);
    EXPECT_FALSE(masked.curvesShown);
    EXPECT_TRUE(masked.centerShown);
    EXPECT_EQ(masked.titleKey, localizationKey(EditOption::colorCurves));
}

TEST_F(AdjustLogic, MaskShapingShowsFeatherAndOnlyABrushGetsTheBrushSize) {
    addMask(photo, Mask(MaskShape::rectangle));
    // Shaping overrides the option argument: exposure is passed in, yet the title becomes the
    // feather's.
    photo.set(State::isMaskShapingSelectedKey, true);
    auto controls = optionControls(photo, EditOption::exposure, false);
    EXPECT_EQ(controls.titleKey, "edit.mask.feather");
    EXPECT_FALSE(controls.compRowShown());
    // Shaping stays selected from above and the brush becomes the active mask, so the mask's kind
    // is the one thing that differs between the two results.
    addMask(photo, Mask::newBrush());
    controls = optionControls(photo, EditOption::exposure, false);
    EXPECT_EQ(controls.compTitleKey, "edit.mask.brush_size");
    EXPECT_TRUE(controls.compUnidirectionalShown);
    EXPECT_FALSE(controls.compBidirectionalShown);

    photo.set(State::brushSizeKey, 42.4);
    const AdjustSliderValues values = sliderValues(photo);
    EXPECT_FALSE(values.bidirectionalShown);
    EXPECT_EQ(values.unidirectional.maxValue, 100);
    // A new brush has a feather of 0.03, and 0.7 stands for 100 percent: 0.03 / 0.7 * 100 is about
    // 4.29, shown as 4. The tolerance allows for the feather being a float.
    EXPECT_NEAR(values.unidirectional.value, 0.03 / 0.7 * 100, 1e-4);
    EXPECT_EQ(values.valueText, "4");
    // The slider keeps the fraction of 42.4 while its text is rounded to 42, so the label must not
    // be used as a source for the value.
    EXPECT_EQ(values.compUnidirectional.value, 42.4);
    EXPECT_EQ(values.compValueText, "42");
    EXPECT_TRUE(compEditsBrushSize(photo));
    EXPECT_EQ(compUnidirectionalDefault(photo), 30);
}

TEST_F(AdjustLogic, SliderRangesResponsesAndTexts) {
    photo.set(State::editingModeKey, EditingMode::edit);
    photo.set(State::selectedEditOptionKey, EditOption::exposure);
    photo.set(State::selectedEditIntensityKey, 48.45);
    photo.set(State::selectedCompEditIntensityKey, -12.6);
    AdjustSliderValues v = sliderValues(photo);
    EXPECT_TRUE(v.bidirectionalShown);
    EXPECT_EQ(v.bidirectional->minValue, -100);
    EXPECT_EQ(v.bidirectional->response, SliderResponse::linear());
    EXPECT_EQ(v.compBidirectional->minValue, -100);
    // Texts are rounded to the nearest whole number and not cut: 48.45 gives 48, but -12.6 gives
    // -13 where cutting would give -12.
    EXPECT_EQ(v.valueText, "48");
    EXPECT_EQ(v.compValueText, "-13");

    photo.set(State::selectedEditOptionKey, EditOption::vignette);
    photo.set(State::vignetteRadiusKey, 61.0);
    v = sliderValues(photo);
    EXPECT_EQ(v.bidirectional->response, SliderResponse::centerWeighted(0.5));
    // The comp slider's lower end changes with the option: -100 for the exposure compensation, but
    // 1 for the vignette radius.
    EXPECT_EQ(v.compBidirectional->minValue, 1);
    EXPECT_EQ(v.compValueText, "61");
    EXPECT_EQ(compUnidirectionalDefault(photo), 50);

    photo.set(State::selectedEditOptionKey, EditOption::colorCurves);
    EXPECT_FALSE(sliderValues(photo).bidirectionalShown) << "0...100 options use the one-sided slider";
    EXPECT_EQ(mainSliderResponse(EditOption::shadow), SliderResponse::centerWeighted(0.35));
}

TEST_F(AdjustLogic, FeatherDefaultsByMaskKind) {
    // Divides as float before widening to double, because EXPECT_EQ below compares exactly. The
    // same division done in double would differ in the last digits.
    const auto percent = [](float feather) { return static_cast<double>(feather / 0.7f) * 100.0; };
    EXPECT_EQ(featherDefaultPercent(std::nullopt), 0);
    EXPECT_EQ(featherDefaultPercent(Mask::newBrush()), percent(0.03f));
    EXPECT_EQ(featherDefaultPercent(Mask(MaskShape::linear)), percent(0.2f));
    EXPECT_EQ(featherDefaultPercent(Mask(MaskShape::rectangle)), percent(0.06f));
    EXPECT_EQ(featherDefaultPercent(Mask(MaskShape::radial)), percent(0.06f));
    EXPECT_NEAR(featherDefaultPercent(Mask(MaskShape::linear)), 28.571, 1e-3);
}

TEST_F(AdjustLogic, CompHeaderMovesDownOnlyForTheMasterChipOfALogOption) {
    photo.set(State::selectedEditOptionKey, EditOption::exposure);
    EXPECT_EQ(compHeaderSpacing(photo, true), 0) << "no masks";
    // The mask is added without being made active. That is the one state with spacing: masks
    // exist, none is active, and the flag is true. Activating the mask below brings it back to 0.
    const UUID id = addMask(photo, Mask(MaskShape::rectangle), false);
    EXPECT_EQ(compHeaderSpacing(photo, true), 8);
    EXPECT_EQ(compHeaderSpacing(photo, false), 0);
    photo.set(State::activeMaskIDKey, id);
    EXPECT_EQ(compHeaderSpacing(photo, true), 0);
}

// ---- menus ----

TEST_F(AdjustLogic, SourceMenuMarksExactlyTheCurrentProfile) {
    // Each profile takes a turn as the current one, so a mark that sticks to a fixed row would be
    // found.
    for (CurrentBaseLog current : allCurrentBaseLogs()) {
        const auto rows = sourceMenuRows(current);
        ASSERT_EQ(rows.size(), 11u);
        int on = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].profile, allCurrentBaseLogs()[i]);
            // Adds 1 for each marked row, so a final sum of 1 rules out both a missing mark and a
            // second one.
            on += rows[i].isOn;
        }
        EXPECT_EQ(on, 1);
    }
    const auto rows = sourceMenuRows(CurrentBaseLog::regular);
    EXPECT_TRUE(rows[0].isOn);
    EXPECT_EQ(rows[0].title, title(CurrentBaseLog::regular));
    EXPECT_EQ(rows[2].title, "Apple LOG2");
}

// Reduces the rows to their title keys in menu order. Comparing keys rather than localized text
// keeps the tests independent of the language.
std::vector<std::string> keys(const std::vector<MaskMenuRow>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) out.push_back(row.titleKey);
    return out;
}

TEST_F(AdjustLogic, MaskMenuDependsOnTheActiveMask) {
    addMask(photo, Mask(MaskShape::radial));
    photo.set(State::isMaskRegionVisibleKey, true);
    auto rows = maskMenuRows(photo);
    EXPECT_EQ(keys(rows), (std::vector<std::string>{"edit.mask.disable_mask", "edit.mask.show_region",
                                                    "edit.mask.duplicate_mask", "edit.mask.delete_mask"}));
    EXPECT_TRUE(rows[1].isOn);
    // A toggle row carries the value to change to, not the present one: the region is visible, so
    // the action holds false.
    EXPECT_EQ(tw::get<PanelActions::setMaskRegionVisible>(rows[1].action).value, false) << "the opposite";
    EXPECT_TRUE(rows[3].isDestructive);
    EXPECT_EQ(rows[3].haptic, ImpactFeedbackStyle::medium);
    EXPECT_EQ(rows[0].haptic, ImpactFeedbackStyle::light);

    Mask brush = Mask::newBrush();
    // Disabling the brush changes the first row from disable to enable. Being a brush changes the
    // second one, where subtracting takes the place of showing the region.
    brush.isEnabled = false;
    addMask(photo, brush);
    rows = maskMenuRows(photo);
    EXPECT_EQ(rows[0].titleKey, "edit.mask.enable_mask");
    EXPECT_TRUE(tw::get<PanelActions::binding>(rows[0].action).is(State::ActiveMaskIsEnabledKey{}));
    EXPECT_EQ(rows[1].titleKey, "edit.mask.subtract_brush");
    EXPECT_EQ(tw::get<PanelActions::setBrushSubtracting>(rows[1].action).value, true);
}

TEST_F(AdjustLogic, AddMaskMenuOffersTheShapesInOrderThenTheBrush) {
    const auto rows = addMaskMenuRows();
    EXPECT_EQ(keys(rows), (std::vector<std::string>{"edit.mask.shape.rectangle", "edit.mask.shape.circle",
                                                    "edit.mask.shape.linear", "edit.mask.draw_shape"}));
    // The circle row stands for MaskShape::radial, so its title key and its shape do not share a
    // name. The last row sends a different action, addBrushMask, and carries no shape.
    EXPECT_EQ(tw::get<PanelActions::addMask>(rows[1].action).value, MaskShape::radial);
    EXPECT_TRUE(tw::holds_alternative<PanelActions::addBrushMask>(rows[3].action));
}

// The picker card draws each row's symbol; a row without one would stand out.
TEST_F(AdjustLogic, EveryMaskMenuSymbolIsDrawnByThePickerCard) {
    // Collects the add menu, the menu of an enabled shape and the menu of a disabled brush, so
    // both variants of the rows that change with the mask are checked.
    std::vector<MaskMenuRow> rows = addMaskMenuRows();
    addMask(photo, Mask(MaskShape::linear));
    for (const auto& row : maskMenuRows(photo)) rows.push_back(row);
    Mask brush = Mask::newBrush();
    brush.isEnabled = false;
    addMask(photo, brush);
    for (const auto& row : maskMenuRows(photo)) rows.push_back(row);
    for (const auto& row : rows) EXPECT_TRUE(isKnownToolSymbol(row.symbol)) << row.symbol;
}

// ---- geometry ----

TEST(AdjustPanelGeometryTest, GridChoice) {
    struct Case {
        int layoutClass;
        bool regular;
        bool bar;
        double w, h;
        bool grid;
    };
    // The cases lie on both sides of the limits. Class 1 takes the grid below a width of 500 from
    // a height of 520 on, and a width of 0 does not count as narrow. Class 0 takes it only with
    // the bar, and then the height does not matter: 499 by 100 passes while 500 by 900 does not.
    // The class 2 case keeps the strip even at 300 wide.
    const Case cases[] = {
        {1, true, false, 499, 520, true},  {1, true, false, 500, 520, false}, {1, true, false, 499, 519, false},
        {1, true, false, 0, 800, false},   {0, true, false, 300, 900, false}, {0, true, true, 499, 100, true},
        {0, true, true, 500, 900, false},  {2, false, true, 300, 900, false},
    };
    for (const Case& c : cases) {
        const AdjustPanelEnvironment env{c.layoutClass, c.regular, c.bar, c.w, c.h};
        EXPECT_EQ(AdjustPanelGeometry::usesGridLayout(env), c.grid) << c.layoutClass << " " << c.w << "x" << c.h;
    }
}

TEST(AdjustPanelGeometryTest, RowBottomOffset) {
    // A positive offset lets the row hang past the panel's bottom. An inset of 34 gives 34 - 14 =
    // 20; with no inset the result is -14, and the row ends 14 points inside, as the frames test
    // below shows.
    EXPECT_EQ(AdjustPanelGeometry::rowBottomOffset({1, true, false, 900, 300, 34}), 20) << "tablet: inset - 14";
    // Outside the tablet class the offset is 30 with the regular flag alone, and 16 when the bar
    // is set or the flag is off.
    EXPECT_EQ(AdjustPanelGeometry::rowBottomOffset({0, true, false, 900, 300}), 30);
    EXPECT_EQ(AdjustPanelGeometry::rowBottomOffset({0, true, true, 900, 300}), 16);
    EXPECT_EQ(AdjustPanelGeometry::rowBottomOffset({0, false, false, 900, 300}), 16);
}

TEST(AdjustPanelGeometryTest, CurvesEditorSizes) {
    const AdjustPanelEnvironment tablet{1, true, false, 900, 400};
    // 52 of the 252 points of height are taken off before the ratio applies: (252 - 52) * 1.8 + 32
    // = 392, which fits into 900. The next case offers just 300, so the width is capped there.
    EXPECT_DOUBLE_EQ(AdjustPanelGeometry::curvesEditorWidth(tablet, 900, 252), 200 * 1.8 + 32);
    EXPECT_DOUBLE_EQ(AdjustPanelGeometry::curvesEditorWidth(tablet, 300, 252), 300);
    // Once the width is the limit, the height is worked back from it: (300 - 32) / 1.8 + 52 is
    // about 200.9, less than the 252 on offer.
    EXPECT_DOUBLE_EQ(AdjustPanelGeometry::curvesEditorHeight(tablet, 300, 252), (300 - 32) / 1.8 + 52);
    const AdjustPanelEnvironment regular{0, true, false, 900, 400};
    EXPECT_DOUBLE_EQ(AdjustPanelGeometry::curvesEditorWidth(regular, 800, 60), 320) << "never below 320";
    // 432 equals (252 - 52) * 2 + 32. At a height of 60 the same sum would be only 48, which is
    // where the floor of 320 comes in.
    EXPECT_DOUBLE_EQ(AdjustPanelGeometry::curvesEditorWidth(regular, 800, 252), 432);
    EXPECT_DOUBLE_EQ(AdjustPanelGeometry::curvesEditorWidth({}, 800, 60), 800);
    EXPECT_DOUBLE_EQ(AdjustPanelGeometry::curvesEditorHeight(regular, 800, 60), 60);

    // A difference of 0.4 leaves the constant alone and 0.6 replaces it. With no constant set yet,
    // even 0 counts as a change.
    EXPECT_FALSE(AdjustPanelGeometry::constantNeedsUpdate(100.0, 100.4));
    EXPECT_TRUE(AdjustPanelGeometry::constantNeedsUpdate(100.0, 100.6));
    EXPECT_TRUE(AdjustPanelGeometry::constantNeedsUpdate(std::nullopt, 0));
}

TEST(AdjustPanelGeometryTest, GridCardHeights) {
    // Five items go into a row: 12 items need 5 + 5 + 2, so three rows, and 5 items fill exactly
    // one.
    EXPECT_EQ(AdjustPanelGeometry::gridRowCount(12), 3u);
    EXPECT_EQ(AdjustPanelGeometry::gridContainerHeight(3), 169);
    EXPECT_EQ(AdjustPanelGeometry::gridRowCount(5), 1u);
    // One row of 47 and 16 of padding give 63. Three rows add two gaps of 6: 3 * 47 + 2 * 6 + 16 =
    // 169. Without rows the padding of 16 remains.
    EXPECT_EQ(AdjustPanelGeometry::gridContainerHeight(1), 63);
    EXPECT_EQ(AdjustPanelGeometry::gridRowCount(0), 0u);
    EXPECT_EQ(AdjustPanelGeometry::gridContainerHeight(0), 16);
    EXPECT_EQ(AdjustPanelGeometry::cropGridHeight({1}), 320);
    EXPECT_EQ(AdjustPanelGeometry::cropGridHeight({2}), 200);
}

TEST(AdjustPanelGeometryTest, FramesOfEachArrangement) {
    const AdjustPanelEnvironment tablet{1, true, false, 480, 600};
    // The arguments after the environment choose the arrangement: the grid, the card row, and the
    // height of the grid column, which is 0 while the strip is in use.
    auto f = AdjustPanelGeometry::frames(tablet, false, false, 0);
    // The strip is 64 high and ends 14 above the bottom, so it starts at 600 - 14 - 64 = 522. The
    // centre fills exactly those 522 points above it, without overlap.
    EXPECT_EQ(f.optionRow, (AdjustPanelRect{0, 600 - 14 - 64, 480, 64}));
    EXPECT_EQ(f.center, (AdjustPanelRect{0, 0, 480, 600 - 14 - 64}));
    f = AdjustPanelGeometry::frames(tablet, false, true, 0);
    EXPECT_EQ(f.optionRow.bottom(), 606) << "the card row reaches 6 points past the bottom";

    f = AdjustPanelGeometry::frames(tablet, true, false, 100);
    // The column keeps 16 free on each side, so 480 - 32 = 448. It starts at 12 and ends at 112,
    // and the content below begins 8 further down at 120.
    EXPECT_EQ(f.gridColumn, (AdjustPanelRect{16, 12, 448, 100}));
    EXPECT_EQ(f.center, (AdjustPanelRect{0, 120, 480, 200}));
    // A sub-panel takes what is left above a bottom inset of 16: 600 - 120 - 16 = 464. The centre,
    // crop and stabilize frames are shorter because their own heights fit into that.
    EXPECT_EQ(f.subPanel, (AdjustPanelRect{0, 120, 480, 464}));
    EXPECT_EQ(f.crop.height, 320);
    EXPECT_EQ(f.stabilize.height, 250);
    // At a height of 300 just 300 - 120 - 16 = 164 points are left, so both the centre's 200 and
    // this class's crop height of 200 are cut to 164.
    f = AdjustPanelGeometry::frames({2, false, false, 480, 300}, true, false, 100);
    EXPECT_EQ(f.center.height, 164) << "bounded by the bottom inset";
    EXPECT_EQ(f.crop.height, 164);
}

TEST(AdjustLayoutModesTest, SwitchesOnlyWhenTheArrangementChanges) {
    AdjustLayoutModes wide;
    // Too wide for the grid, so this pass matches the strip that the panel starts with and there
    // is nothing to switch.
    auto pass = wide.apply({1, true, false, 900, 600});
    EXPECT_FALSE(pass.arrangementSwitched) << "the first pass in the strip keeps what construction made";
    EXPECT_EQ(wide.appliedGridLayout(), false);
    EXPECT_FALSE(wide.apply({1, true, false, 900, 600}).arrangementSwitched);
    EXPECT_TRUE(wide.apply({1, true, false, 480, 600}).arrangementSwitched);
    EXPECT_TRUE(wide.gridApplied());

    AdjustLayoutModes narrow;
    // A first pass can still count as a switch: this one goes straight to the grid, which differs
    // from the strip made at construction.
    EXPECT_TRUE(narrow.apply({1, true, false, 480, 600}).arrangementSwitched);
    EXPECT_FALSE(narrow.apply({1, true, false, 480, 600}).arrangementSwitched);

    AdjustLayoutModes card;
    pass = card.apply({0, true, true, 900, 300});
    EXPECT_TRUE(pass.cardRowChanged);
    EXPECT_TRUE(card.appliedCardRow());
    // Narrowing to 480 turns the grid on, and the card row must be dropped in the same pass, so
    // both changes are reported together.
    pass = card.apply({0, true, true, 480, 300});
    EXPECT_FALSE(card.appliedCardRow()) << "the grid and the card row never hold together";
    EXPECT_TRUE(pass.cardRowChanged && pass.arrangementSwitched);
    // Back at 900 wide the grid is off, but without the bar the card row must not return.
    card.apply({0, true, false, 900, 300});
    EXPECT_FALSE(card.appliedCardRow());
}

} // namespace
} // namespace tw
