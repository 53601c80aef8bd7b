#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelIntensitySync.h"

namespace tw {

void syncSelectedIntensities(PanelReducerState& state) {
    const EditOption option = state.selectedEditOption();
    const auto entry = EditCollection::entry(option, state.editCollection());
    if (!entry) return;
    state.set(PanelReducerState::selectedEditIntensityKey, entry->intensity);
    const auto companionIntensity = [&state](EditOption companion) {
        const auto found = EditCollection::entry(companion, state.editCollection());
        return found ? found->intensity : 0.0;
    };
    if (option == EditOption::exposure)
        state.set(PanelReducerState::selectedCompEditIntensityKey, companionIntensity(EditOption::exposureComp));
    else if (option == EditOption::temperature)
        state.set(PanelReducerState::selectedCompEditIntensityKey, companionIntensity(EditOption::temperatureComp));
}

} // namespace tw
