// The preset flow: the save sheet, saving, loading, applying and deleting.
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelPresetCases.h"

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelCaseHelpers.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelEffectParameters.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelPresetEffects.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelReducerSupport.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelEditLists.h"
#include "Platform/Dependencies/DateGenerator.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Dependencies/UUIDGenerator.h"

#include <algorithm>

namespace tw::panel_cases {

namespace A = PanelActions;

namespace {

// The look a preset without one, or a reset, starts from.
constexpr double kDefaultLookIntensity = 65;

std::vector<PresetSettingItem> presetSettingList(const State& state) {
    std::vector<PresetSettingItem> items;
    if (const auto& look = state.selectedFilter())
        items.push_back(PresetSettingItem::look(look->name, state.selectedFilterIntensity()));
    for (const EditCollection& entry : state.editCollection())
        if (entry.option != EditOption::source && entry.option != EditOption::motion && entry.intensity != 0)
            items.push_back(PresetSettingItem::tool(entry.option, entry.intensity));
    if (state.hasCurveEdits()) items.push_back(PresetSettingItem::curves());
    if (!state.hslAdjustments().isNeutral()) items.push_back(PresetSettingItem::hsl());
    if (!state.colorWheels().isNeutral()) items.push_back(PresetSettingItem::colorWheels());
    return items;
}

PresetData presetFromSelection(const State& state, SharedImage thumbnail) {
    PresetData preset;
    preset.id = dependency<UUIDKey>()();
    preset.name = state.presetName();
    preset.thumbnail = std::move(thumbnail);
    preset.createdAt = dependency<DateKey>().now();
    preset.filterIntensity = kDefaultLookIntensity;
    bool withCurves = false, withHSL = false, withWheels = false;
    for (const PresetSettingItem& item : selectedPresetSettingItems(state)) {
        if (item.isCurves()) withCurves = true;
        else if (item.isHSL) withHSL = true;
        else if (item.isColorWheels) withWheels = true;
        else if (const auto& option = item.option()) {
            if (auto entry = EditCollection::entry(*option, state.editCollection()))
                preset.editCollection.push_back(*entry);
        } else {
            preset.filterName = item.filterName();
            preset.filterIntensity = item.value();
        }
    }
    preset.curves = withCurves ? state.curves() : panel_effects::identityCurves();
    preset.hsl = withHSL ? state.hslAdjustments() : HSLAdjustments::neutral();
    preset.colorWheels = withWheels ? state.colorWheels() : ColorWheelsAdjustments::neutral();
    return preset;
}

// No look at the default intensity, every tool but the log conversion at its default.
void resetGradeForPreset(State& state) {
    state.set(State::selectedFilterKey, std::nullopt);
    state.set(State::selectedFilterIntensityKey, kDefaultLookIntensity);
    state.lutLoader->intensity = kDefaultLookIntensity;
    state.modify(State::editCollectionKey, [](std::vector<EditCollection>& edits) {
        for (EditCollection& entry : edits)
            if (entry.option != EditOption::source) entry.intensity = displayValue(entry.option, defaultValue(entry.option));
    });
    state.set(State::isNoneSelectedKey, true);
    state.set(State::curvesKey, panel_effects::identityCurves());
}

std::optional<FilterData> lookNamed(const State& state, const std::string& name) {
    for (const auto& [directory, looks] : state.filtersDataDict())
        if (auto look = firstFilter(name, looks)) return look;
    return std::nullopt;
}

} // namespace

PanelEffect handle(State& state, const A::savePresetButtonTapped&) {
    state.set(State::presetSettingItemsKey, presetSettingList(state));
    state.set(State::presetNameKey, std::string());
    state.set(State::showSavePresetSheetKey, true);
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::presetNameChanged& action) {
    state.set(State::presetNameKey, action.value);
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::togglePresetSettingItem& action) {
    const auto& items = state.presetSettingItems();
    const auto found = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.id() == action.value; });
    if (found == items.end()) return PanelEffect::none();
    const auto index = static_cast<std::size_t>(found - items.begin());
    state.modify(State::presetSettingItemsKey,
                 [index](std::vector<PresetSettingItem>& list) { list[index].isSelected = !list[index].isSelected; });
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::dismissSavePresetSheet&) {
    state.set(State::showSavePresetSheetKey, false);
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::dismissPresetSavedToast&) {
    state.set(State::showPresetSavedToastKey, false);
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::savePreset& action) {
    PresetData preset = presetFromSelection(state, action.thumbnail);
    state.set(State::showSavePresetSheetKey, false);
    return panel_effects::savePresetEffect(std::move(preset));
}

PanelEffect handle(State& state, const A::presetSaved& action) {
    state.modify(State::savedPresetsKey, [&action](std::vector<PresetData>& presets) {
        presets.insert(presets.begin(), action.value);
    });
    state.set(State::showPresetSavedToastKey, true);
    state.set(State::selectedDirectoryKey, DirectoryName::myPresets);
    state.set(State::editingModeKey, EditingMode::filters);
    setAppliedPresetId(state, action.value.id);
    return sendCase(A::save{});
}

PanelEffect handle(State&, const A::loadPresets&) { return panel_effects::loadPresetsEffect(); }

PanelEffect handle(State& state, const A::presetsLoaded& action) {
    state.set(State::savedPresetsKey, action.value);
    const auto applied = state.appliedPresetId();
    if (!applied) return PanelEffect::none();
    const bool known = std::any_of(action.value.begin(), action.value.end(),
                                   [&applied](const PresetData& preset) { return preset.id == *applied; });
    if (!known) {
        setAppliedPresetId(state, std::nullopt);
        return PanelEffect::none();
    }
    // The directory lists presets, not looks.
    state.set(State::selectedDirectoryKey, DirectoryName::myPresets);
    state.set(State::filtersDataKey, {});
    return state.isInitialFilterApplied() ? sendCase(A::filter{}) : PanelEffect::none();
}

PanelEffect handle(State&, const A::deletePreset& action) { return panel_effects::deletePresetEffect(action.value); }

PanelEffect handle(State& state, const A::presetDeleted& action) {
    const UUID& id = action.value.id;
    state.modify(State::savedPresetsKey,
                 [&id](std::vector<PresetData>& presets) { std::erase_if(presets, [&id](const auto& p) { return p.id == id; }); });
    if (state.appliedPresetId() == id) setAppliedPresetId(state, std::nullopt);
    if (state.savedPresets().empty() && state.selectedDirectory() == DirectoryName::myPresets)
        return sendCase(A::setDirectory{DirectoryName::cinematic});
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::applyPreset& action) {
    const PresetData& preset = action.value;
    setAppliedPresetId(state, preset.id);
    resetGradeForPreset(state);
    if (preset.filterName)
        if (auto look = lookNamed(state, *preset.filterName)) {
            state.set(State::selectedFilterKey, std::move(look));
            state.set(State::selectedFilterIntensityKey, preset.filterIntensity);
        }
    state.modify(State::editCollectionKey, [&preset](std::vector<EditCollection>& edits) {
        for (const EditCollection& saved : preset.editCollection) {
            const auto found = std::find_if(edits.begin(), edits.end(), [&](const auto& e) { return e.option == saved.option; });
            if (found != edits.end()) *found = saved;
        }
    });
    state.set(State::curvesKey, preset.curves);
    state.set(State::hslAdjustmentsKey, preset.hsl);
    state.set(State::colorWheelsKey, preset.colorWheels);
    if (const auto vignette = EditCollection::entry(EditOption::vignette, state.editCollection()))
        state.set(State::vignetteRadiusKey, static_cast<double>(vignette->size) * 100.0);
    if (const auto effect = firstActiveEffectEntry(state.editCollection())) {
        state.set(State::isNoneSelectedKey, false);
        state.set(State::selectedEditOptionKey, effect->option);
        state.set(State::lastSelectedComplexEffectKey, effect->option);
    }
    loadEffectParameters(state, state.selectedEditOption());
    state.set(State::shouldSaveAfterFilterKey, true);
    state.commitHistory();
    return sendCase(A::filter{});
}

PanelEffect handle(State& state, const A::applyLook& action) {
    if (action.crop && *action.crop != state.crop()) {
        CropState crop = *action.crop;
        if (const Size2D media = state.mediaSize(); media.width > 0 && media.height > 0)
            crop.rect = CropGeometry(crop, media).clampedRect(crop.rect);
        state.set(State::cropKey, std::move(crop));
        if (!state.isCropping()) state.set(State::originalCompositionKey, nullptr);
    }
    return PanelEffect::merge(sendCase(A::applyPreset{action.preset}), sendCase(A::lookPresetIDRestored{action.presetID}));
}

PanelEffect handle(State& state, const A::lookPresetIDRestored& action) {
    setAppliedPresetId(state, action.value);
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::clearAppliedPreset&) {
    setAppliedPresetId(state, std::nullopt);
    resetGradeForPreset(state);
    state.set(State::selectedEditIntensityKey, 0.0);
    state.set(State::hslAdjustmentsKey, HSLAdjustments::neutral());
    state.set(State::colorWheelsKey, ColorWheelsAdjustments::neutral());
    state.set(State::shouldSaveAfterFilterKey, true);
    state.commitHistory();
    return sendCase(A::filter{});
}

} // namespace tw::panel_cases
