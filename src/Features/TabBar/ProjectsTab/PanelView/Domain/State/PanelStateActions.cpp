// State changes of single panel actions that need no effect, kept beside the
// state so the reducer and its tests share one definition.
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelEditLists.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"

#include <algorithm>

namespace tw {

namespace {

template <class Change>
void changeEntry(PanelReducerState& state, EditOption option, Change&& change) {
    state.modify(PanelReducerState::editCollectionKey, [&](std::vector<EditCollection>& edits) {
        const auto found = std::find_if(edits.begin(), edits.end(), [option](const auto& e) { return e.option == option; });
        if (found != edits.end()) change(*found);
    });
}

} // namespace

void PanelReducerState::applyHistogram(const ColorHistogram& histogram) {
    const auto& held = colorHistogram();
    set(colorHistogramKey, held ? held->blended(histogram, 0.5) : histogram);
}

void PanelReducerState::applySnapshot(const EditSnapshot& snapshot) {
    set(selectedFilterKey, snapshot.selectedFilter);
    set(selectedFilterIntensityKey, snapshot.selectedFilterIntensity);
    set(editCollectionKey, snapshot.editCollection);
    set(currentBaseLogKey, snapshot.currentBaseLog);
    set(curvesKey, snapshot.curves);
    set(hslAdjustmentsKey, snapshot.hslAdjustments);
    set(colorWheelsKey, snapshot.colorWheels);
    set(masksKey, snapshot.masks);
    set(cropKey, snapshot.crop);
    set(trimKey, snapshot.trim);
    StabilizationState settings = stabilization();
    settings.strength = snapshot.stabilizationStrength;
    settings.lockCamera = snapshot.stabilizationLock;
    set(stabilizationKey, std::move(settings));
    set(appliedPresetIdKey, snapshot.appliedPresetId);
    set(vignetteRadiusKey, snapshot.vignetteRadius);
    set(sizeKey, snapshot.size);
    set(directionKey, snapshot.direction);
    set(glowKey, snapshot.glow);
    set(thresholdKey, snapshot.threshold);
    set(isNoneSelectedKey, snapshot.isNoneSelected);
    committedSnapshot = snapshot;
}

std::optional<EditSnapshot> PanelReducerState::takeUndoStep() {
    if (undoStack().empty()) return std::nullopt;
    EditSnapshot step = undoStack().back();
    modify(undoStackKey, [](std::vector<EditSnapshot>& stack) { stack.pop_back(); });
    modify(redoStackKey, [this](std::vector<EditSnapshot>& stack) { stack.push_back(currentSnapshot()); });
    return step;
}

std::optional<EditSnapshot> PanelReducerState::takeRedoStep() {
    if (redoStack().empty()) return std::nullopt;
    EditSnapshot step = redoStack().back();
    modify(redoStackKey, [](std::vector<EditSnapshot>& stack) { stack.pop_back(); });
    modify(undoStackKey, [this](std::vector<EditSnapshot>& stack) { stack.push_back(currentSnapshot()); });
    return step;
}

void PanelReducerState::selectEffect(ComplexShit kind) {
    const auto option = editOption(kind);
    if (!option) {
        modify(editCollectionKey, [](std::vector<EditCollection>& edits) {
            for (EditCollection& entry : edits)
                if (std::find(effectSearchOrder().begin(), effectSearchOrder().end(), entry.option) !=
                    effectSearchOrder().end())
                    entry.intensity = 0;
        });
        set(selectedEditIntensityKey, 0.0);
        set(isNoneSelectedKey, true);
        return;
    }
    set(selectedEditOptionKey, *option);
    set(lastSelectedComplexEffectKey, *option);
    set(isNoneSelectedKey, false);
    if (const auto entry = EditCollection::entry(*option, editCollection()))
        set(selectedEditIntensityKey, entry->intensity);
}

void PanelReducerState::setBlurMode(BlurMode mode) {
    changeEntry(*this, EditOption::motion, [mode](EditCollection& entry) { entry.blurMode = mode; });
}

void PanelReducerState::setBlurRadius(double radius) {
    const float clamped = static_cast<float>(std::clamp(radius, 0.0, 100.0));
    changeEntry(*this, EditOption::motion, [clamped](EditCollection& entry) { entry.blurRadius = clamped; });
}

void PanelReducerState::setBlurCenter(double x, double y) {
    const float cx = static_cast<float>(std::clamp(x, 0.0, 1.0));
    const float cy = static_cast<float>(std::clamp(y, 0.0, 1.0));
    changeEntry(*this, EditOption::motion, [cx, cy](EditCollection& entry) {
        entry.blurCenterX = cx;
        entry.blurCenterY = cy;
    });
}

void PanelReducerState::setSelectedColorWheel(double hue, double strength) {
    const ColorWheelBand band = selectedColorWheelBand();
    modify(colorWheelsKey, [&](ColorWheelsAdjustments& wheels) {
        wheels[band].hue = hue;
        wheels[band].strength = strength;
    });
}

void PanelReducerState::recordStabilizationProgress(double progress) {
    const auto& stored = stabilizationProgress();
    if (!stored) return;
    set(stabilizationProgressKey, std::max(*stored, progress));
}

void PanelReducerState::interruptStabilization() {
    if (!stabilizationProgress()) return;
    set(stabilizationProgressKey, std::nullopt);
    set(stabilizationInterruptedKey, true);
}

void PanelReducerState::toggleStabilizationLock() {
    const StabilizationState& settings = stabilization();
    if (!settings.analysis || isStabilizationAnalysisStale() || settings.strength == StabilizationStrength::off) return;
    modify(stabilizationKey, [](StabilizationState& s) { s.lockCamera = !s.lockCamera; });
}

float storedEffectGlow(EditOption option, double slider) {
    if (option == EditOption::grain) return static_cast<float>(std::clamp(slider, 0.0, 1.0) + 2.0);
    return static_cast<float>(slider);
}

} // namespace tw
