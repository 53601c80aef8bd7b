// The undo snapshot of the current edits and the summaries of the grade.
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"

#include <algorithm>

namespace tw {

EditSnapshot PanelReducerState::currentSnapshot() const {
    EditSnapshot snapshot;
    snapshot.selectedFilter = selectedFilter();
    snapshot.selectedFilterIntensity = selectedFilterIntensity();
    snapshot.editCollection = editCollection();
    snapshot.currentBaseLog = currentBaseLog();
    snapshot.curves = curves();
    snapshot.hslAdjustments = hslAdjustments();
    snapshot.colorWheels = colorWheels();
    snapshot.masks = masks();
    snapshot.crop = crop();
    snapshot.trim = trim();
    const StabilizationState& settings = stabilization();
    snapshot.stabilizationStrength = settings.strength;
    snapshot.stabilizationLock = settings.lockCamera;
    snapshot.appliedPresetId = appliedPresetId();
    snapshot.vignetteRadius = vignetteRadius();
    snapshot.size = size();
    snapshot.direction = direction();
    snapshot.glow = glow();
    snapshot.threshold = threshold();
    snapshot.isNoneSelected = isNoneSelected();
    return snapshot;
}

UndoHistory PanelReducerState::undoHistory() const { return {undoStack(), redoStack()}; }

std::vector<EditCollection> PanelReducerState::appliedEditCollection() const {
    std::vector<EditCollection> applied;
    for (const EditCollection& entry : editCollection())
        if (entry.intensity != 0) applied.push_back(entry);
    return applied;
}

bool PanelReducerState::hasActiveEffects() const {
    return std::any_of(editCollection().begin(), editCollection().end(), [](const EditCollection& entry) {
        switch (entry.option) {
        case EditOption::bloom:
        case EditOption::grain:
        case EditOption::halation:
        case EditOption::glitch: return entry.intensity > 0;
        default: return false;
        }
    });
}

bool PanelReducerState::hasEdits() const {
    if (!appliedEditCollection().empty()) return true;
    if (selectedFilter()) return true;
    if (hasActiveEffects() || hasCurveEdits()) return true;
    if (!hslAdjustments().isNeutral()) return true;
    return !colorWheels().isNeutral();
}

std::optional<EditCollection> PanelReducerState::motionEditEntry() const {
    return EditCollection::entry(EditOption::motion, editCollection());
}

bool PanelReducerState::isMotionEffectActive() const {
    if (editingMode() != EditingMode::effects || isNoneSelected()) return false;
    if (selectedEditOption() != EditOption::motion || isCropping() || activeMaskID()) return false;
    const auto motion = motionEditEntry();
    return motion && (selectedEditIntensity() > 0 || motion->intensity > 0);
}

} // namespace tw
