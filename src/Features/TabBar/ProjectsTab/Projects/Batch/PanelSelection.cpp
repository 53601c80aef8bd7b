#include "Features/TabBar/ProjectsTab/Projects/Batch/PanelSelection.h"

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelEffectParameters.h"

namespace tw {

void carryPanelSelection(PanelReducerState& into, const PanelReducerState& from) {
    into.set(PanelReducerState::editingModeKey, from.editingMode());
    const DirectoryName directory = from.selectedDirectory();
    if (const auto list = into.filtersDataDict().find(directory); list != into.filtersDataDict().end()) {
        into.set(PanelReducerState::selectedDirectoryKey, directory);
        into.set(PanelReducerState::filtersDataKey, list->second);
    }
    into.set(PanelReducerState::selectedEditOptionKey, from.selectedEditOption());
    syncSelectedIntensities(into);
}

} // namespace tw
