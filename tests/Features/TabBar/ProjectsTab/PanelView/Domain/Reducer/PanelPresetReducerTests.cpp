#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelPresetEffects.h"

#include "../State/PanelTestSupport.h"
#include "PanelToolTestSupport.h"
#include "Persistence/Presets/PresetsRepositoryKey.h"
#include "Platform/Architecture/CasePath.h"
#include "Platform/Dependencies/DateGenerator.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Foundation/Localizer.h"
#include "Platform/Services/Logger.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace A = PanelActions;
using State = PanelReducerState;
using Action = PanelReducer::Action;
using Strings = std::vector<std::string>;

// A store that answers every call with the failure it is given, or succeeds.
class FakePresets : public PresetsRepositoryProtocol {
public:
    std::optional<PresetsFailure> failure;
    std::vector<PresetData> stored;
    PresetsResult<std::vector<PresetData>> fetch() override {
        if (failure) return std::unexpected(*failure);
        return stored;
    }
    PresetsResult<void> save(const PresetData& preset) override {
        if (failure) return std::unexpected(*failure);
        stored.insert(stored.begin(), preset);
        return {};
    }
    PresetsResult<void> remove(const PresetData&) override {
        if (failure) return std::unexpected(*failure);
        return {};
    }
};

PresetData presetNamed(std::string name) {
    PresetData preset;
    preset.id = UUID::random();
    preset.name = std::move(name);
    return preset;
}

class PresetCases : public ::testing::Test {
protected:
    test::PanelTestLoader loader;
    State state = test::photoState(loader.loader());
    std::shared_ptr<FakePresets> repository = std::make_shared<FakePresets>();
    std::vector<std::string> lines;

    void SetUp() override {
        Logger::shared().setObserver([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override { Logger::shared().setObserver(nullptr); }

    // Reduces one action and runs its effects at once, with the fake store.
    std::vector<Action> run(Action action) {
        return withDependencies(
            [&](DependencyValues& d) {
                d.set<PresetsRepositoryKey>(repository);
                d.set<DateKey>(DateGenerator::constant(Date::fromSecondsSinceReferenceDate(9)));
            },
            [&] { return test::runEffect(test::reduce(state, std::move(action))); });
    }

    void edit(double contrast) {
        state.modify(State::editCollectionKey, [contrast](std::vector<EditCollection>& edits) {
            for (auto& e : edits)
                if (e.option == EditOption::contrast) e.intensity = contrast;
        });
        state.commitHistory();
    }
};

TEST_F(PresetCases, TheHistoryKeepsThirtyStepsAndUndoRedoWalkIt) {
    for (int i = 1; i <= 31; ++i) edit(i);
    EXPECT_EQ(state.undoStack().size(), 30u);
    EXPECT_EQ(EditCollection::entry(EditOption::contrast, state.undoStack().front().editCollection)->intensity, 1);

    auto sent = run(A::undoButtonTapped{});
    ASSERT_EQ(test::caseNames(sent), (Strings{"restore"}));
    run(sent[0]);
    EXPECT_EQ(EditCollection::entry(EditOption::contrast, state.editCollection())->intensity, 30);
    EXPECT_EQ(state.redoStack().size(), 1u);

    run(run(A::redoButtonTapped{})[0]);
    EXPECT_EQ(EditCollection::entry(EditOption::contrast, state.editCollection())->intensity, 31);
    EXPECT_TRUE(state.redoStack().empty());

    run(run(A::undoButtonTapped{})[0]);
    edit(99); // a new edit empties redo
    EXPECT_TRUE(state.redoStack().empty());

    state.set(State::undoStackKey, {});
    EXPECT_TRUE(test::reduce(state, A::undoButtonTapped{}).isNone());
    EXPECT_TRUE(test::reduce(state, A::redoButtonTapped{}).isNone());
}

TEST_F(PresetCases, RestoreKeepsTheCompositionWhenTheCropIsTheSame) {
    State clip = test::videoState(loader.loader());
    auto composition = std::make_shared<const VideoComposition>();
    clip.set(State::originalCompositionKey, composition);
    EditSnapshot snapshot = clip.currentSnapshot();
    snapshot.selectedFilterIntensity = 20;
    const auto effect = test::reduce(clip, A::restore{snapshot});
    EXPECT_EQ(clip.originalComposition(), composition);
    EXPECT_EQ(clip.selectedFilterIntensity(), 20);
    EXPECT_EQ(loader.loader().intensity.load(), 20);
    EXPECT_EQ(clip.committedSnapshot, snapshot);
    EXPECT_EQ(test::describe(effect), (Strings{"send save", "send filter"}));

    snapshot.crop.quarterTurns = 1;
    snapshot.trim = TrimRange{MediaTime::make(1, 1), MediaTime::make(3, 1)};
    EXPECT_EQ(test::describe(test::reduce(clip, A::restore{snapshot})),
              (Strings{"send save", "send filter", "send refreshTrimPoster"}));
    EXPECT_FALSE(clip.originalComposition());
}

TEST_F(PresetCases, TheSheetListsWhatTheGradeUses) {
    state.set(State::selectedFilterKey, test::namedLook("Warm"));
    edit(20);
    state.modify(State::editCollectionKey, [](std::vector<EditCollection>& edits) {
        for (auto& e : edits)
            if (e.option == EditOption::motion || e.option == EditOption::source) e.intensity = 50;
    });
    state.modify(State::hslAdjustmentsKey, [](HSLAdjustments& h) { h.bands[HSLBand::red].hue = 0.5; });
    state.set(State::presetNameKey, std::string("old"));
    EXPECT_TRUE(test::reduce(state, A::savePresetButtonTapped{}).isNone());
    const auto& items = state.presetSettingItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].filterName(), "Warm");
    EXPECT_EQ(items[1].option(), EditOption::contrast);
    EXPECT_TRUE(items[2].isHSL);
    EXPECT_EQ(state.presetName(), "");
    EXPECT_TRUE(state.showSavePresetSheet());

    const auto before = state.presetSettingItems();
    test::reduce(state, A::togglePresetSettingItem{UUID::random()});
    EXPECT_EQ(state.presetSettingItems(), before);
    test::reduce(state, A::togglePresetSettingItem{items[0].id()});
    EXPECT_FALSE(state.presetSettingItems()[0].isSelected);
}

TEST_F(PresetCases, APresetWithoutItsLookKeepsTheDefaultIntensityAndIdentityCurves) {
    state.set(State::selectedFilterKey, test::namedLook("Warm"));
    edit(20);
    test::reduce(state, A::savePresetButtonTapped{});
    test::reduce(state, A::togglePresetSettingItem{state.presetSettingItems()[0].id()});
    test::reduce(state, A::presetNameChanged{"Mine"});

    const auto sent = run(A::savePreset{nullptr});
    ASSERT_EQ(test::caseNames(sent), (Strings{"presetSaved"}));
    const PresetData& preset = extract<A::presetSaved>(sent[0])->value;
    EXPECT_EQ(preset.name, "Mine");
    EXPECT_FALSE(preset.filterName);
    EXPECT_EQ(preset.filterIntensity, 65);
    ASSERT_EQ(preset.editCollection.size(), 1u);
    EXPECT_EQ(preset.editCollection[0].option, EditOption::contrast);
    EXPECT_TRUE(curvePointsByChannelEqual(preset.curves, defaultCurves()));
    EXPECT_FALSE(state.showSavePresetSheet());
    EXPECT_EQ(repository->stored.size(), 1u);

    EXPECT_EQ(test::caseNames(run(sent[0])), (Strings{"save"}));
    EXPECT_EQ(state.appliedPresetId(), preset.id);
    EXPECT_EQ(state.project().appliedPresetId, preset.id);
    EXPECT_EQ(state.selectedDirectory(), DirectoryName::myPresets);
    EXPECT_TRUE(state.showPresetSavedToast());
}

TEST_F(PresetCases, StoreFailuresBecomeAlertsOrLogLines) {
    repository->failure = PresetsRepositoryError::storeUnavailable;
    auto sent = run(A::savePreset{nullptr});
    ASSERT_EQ(test::caseNames(sent), (Strings{"showErrorAlert"}));
    EXPECT_EQ(extract<A::showErrorAlert>(sent[0])->title, localized("error.preset.unavailable_title"));
    EXPECT_TRUE(lines.empty());

    repository->failure = PresetsRepositoryError::presetNotFound;
    sent = run(A::deletePreset{presetNamed("Gone")});
    ASSERT_EQ(test::caseNames(sent), (Strings{"showErrorAlert"}));
    EXPECT_EQ(extract<A::showErrorAlert>(sent[0])->message, localized("error.preset.delete_failed"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("Failed to delete preset: "));

    sent = run(A::savePreset{nullptr});
    EXPECT_EQ(extract<A::showErrorAlert>(sent[0])->message, localized("error.preset.save_failed"));
    EXPECT_TRUE(lines.back().starts_with("Failed to save preset: "));

    state.set(State::savedPresetsKey, {presetNamed("Kept")});
    EXPECT_TRUE(run(A::loadPresets{}).empty());
    EXPECT_TRUE(lines.back().starts_with("Failed to load presets: "));
    EXPECT_EQ(state.savedPresets().size(), 1u);
}

TEST_F(PresetCases, LoadedPresetsKeepAnAppliedOneOnlyWhenItIsStillThere) {
    const PresetData kept = presetNamed("Kept");
    repository->stored = {kept};
    state.set(State::appliedPresetIdKey, kept.id);
    const auto loaded = run(A::loadPresets{});
    ASSERT_EQ(test::caseNames(loaded), (Strings{"presetsLoaded"}));
    EXPECT_EQ(test::caseNames(run(loaded[0])), (Strings{"filter"}));
    EXPECT_EQ(state.selectedDirectory(), DirectoryName::myPresets);
    EXPECT_TRUE(state.filtersData().empty());

    state.set(State::appliedPresetIdKey, UUID::random());
    EXPECT_TRUE(run(A::presetsLoaded{{kept}}).empty());
    EXPECT_FALSE(state.appliedPresetId());
}

TEST_F(PresetCases, DeletingTheLastShownPresetGoesBackToCinematic) {
    const PresetData only = presetNamed("Only");
    state.set(State::savedPresetsKey, {only});
    state.set(State::selectedDirectoryKey, DirectoryName::myPresets);
    state.set(State::appliedPresetIdKey, only.id);
    const auto sent = run(A::deletePreset{only});
    ASSERT_EQ(test::caseNames(sent), (Strings{"presetDeleted"}));
    EXPECT_EQ(test::describe(test::reduce(state, sent[0])), (Strings{"send setDirectory"}));
    EXPECT_TRUE(state.savedPresets().empty());
    EXPECT_FALSE(state.appliedPresetId());
}

TEST_F(PresetCases, ApplyingAPresetResetsTheGradeThenTakesItsSettings) {
    const FilterData warm = test::namedLook("Warm");
    state.modify(State::filtersDataDictKey, [&](LibraryFilters& f) { f[DirectoryName::dark] = {warm}; });
    edit(40);
    PresetData preset = presetNamed("P");
    preset.filterName = "Warm";
    preset.filterIntensity = 90;
    EditCollection grain = *EditCollection::entry(EditOption::grain, state.editCollection());
    grain.intensity = 30;
    grain.size = 0.8f;
    EditCollection vignette = *EditCollection::entry(EditOption::vignette, state.editCollection());
    vignette.size = 0.25f;
    preset.editCollection = {grain, vignette};

    EXPECT_EQ(test::describe(test::reduce(state, A::applyPreset{preset})), (Strings{"send filter"}));
    EXPECT_EQ(state.selectedFilter()->name, "Warm");
    EXPECT_EQ(state.selectedFilterIntensity(), 90);
    EXPECT_EQ(EditCollection::entry(EditOption::contrast, state.editCollection())->intensity,
              displayValue(EditOption::contrast, defaultValue(EditOption::contrast)));
    EXPECT_EQ(*EditCollection::entry(EditOption::grain, state.editCollection()), grain);
    EXPECT_EQ(state.vignetteRadius(), 25);
    EXPECT_FALSE(state.isNoneSelected());
    EXPECT_EQ(state.selectedEditOption(), EditOption::grain);
    EXPECT_NEAR(state.size(), 0.8, 1e-6);
    EXPECT_EQ(state.appliedPresetId(), preset.id);
    EXPECT_EQ(state.undoStack().size(), 2u);
}

TEST_F(PresetCases, ClearingThePresetResetsEverything) {
    edit(40);
    state.set(State::appliedPresetIdKey, UUID::random());
    state.set(State::selectedFilterKey, test::namedLook("Warm"));
    state.modify(State::hslAdjustmentsKey, [](HSLAdjustments& h) { h.bands[HSLBand::red].hue = 0.5; });
    test::reduce(state, A::clearAppliedPreset{});
    EXPECT_FALSE(state.appliedPresetId());
    EXPECT_FALSE(state.selectedFilter());
    EXPECT_EQ(state.selectedFilterIntensity(), 65);
    EXPECT_TRUE(state.hslAdjustments().isNeutral());
    EXPECT_EQ(state.selectedEditIntensity(), 0);
    EXPECT_TRUE(state.isNoneSelected());
}

TEST_F(PresetCases, ACopiedLookBringsItsCropAndPresetId) {
    CropState crop = CropState::identity();
    crop.flipH = true;
    const UUID id = UUID::random();
    EXPECT_EQ(test::describe(test::reduce(state, A::applyLook{presetNamed("P"), id, crop})),
              (Strings{"send applyPreset", "send lookPresetIDRestored"}));
    EXPECT_TRUE(state.crop().flipH);
    test::reduce(state, A::lookPresetIDRestored{id});
    EXPECT_EQ(state.project().appliedPresetId, id);
}

TEST(IdentityCurves, FourStraightChannelsWithFreshIds) {
    const auto first = panel_effects::identityCurves();
    const auto second = panel_effects::identityCurves();
    ASSERT_EQ(first.size(), 4u);
    EXPECT_TRUE(curvePointsByChannelEqual(first, defaultCurves()));
    EXPECT_TRUE(curvePointsByChannelEqual(first, second));
    EXPECT_NE(first.at(CurveChannel::red)[0].id, second.at(CurveChannel::red)[0].id);
}

} // namespace
} // namespace tw
