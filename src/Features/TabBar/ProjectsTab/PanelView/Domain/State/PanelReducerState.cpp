#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelEditLists.h"

namespace tw {

PanelReducerState::PanelReducerState(LutLoader& loader, SharedAsset asset, SharedPlayerItem item,
                                     SharedComposition composition, ProjectData project,
                                     std::optional<PreparedPhoto> photo)
    : fileManagerStorage(&FileManagerService::shared()), lutLoader(&loader) {
    set(editCollectionKey, defaultEditEntries(panelEditOptions()));
    set(projectKey, project);
    restore(std::move(project), std::move(asset), std::move(item), std::move(composition), std::move(photo));
}

UniformType PanelReducerState::cubeFileType() {
    if (auto type = UniformType::fromFilenameExtension("cube"); type && type->conforms(UniformType::data()))
        return *type;
    return UniformType::fromIdentifier("data").value_or(UniformType::data());
}

void PanelReducerState::commitHistory() {
    EditSnapshot current = currentSnapshot();
    if (!committedSnapshot.hasSameEdits(current)) {
        modify(undoStackKey, [&](std::vector<EditSnapshot>& stack) {
            stack.push_back(committedSnapshot);
            // A history handed back from a batch member is trimmed the same way.
            const std::size_t excess = stack.size() > kMaximumUndoSteps ? stack.size() - kMaximumUndoSteps : 0;
            stack.erase(stack.begin(), stack.begin() + static_cast<std::ptrdiff_t>(excess));
        });
        set(redoStackKey, {});
    }
    committedSnapshot = std::move(current);
}

PanelReducerState::PanelReducerState(const PanelReducerState&) = default;
PanelReducerState::PanelReducerState(PanelReducerState&&) noexcept = default;
PanelReducerState& PanelReducerState::operator=(const PanelReducerState&) = default;
PanelReducerState& PanelReducerState::operator=(PanelReducerState&&) noexcept = default;
PanelReducerState::~PanelReducerState() = default;

} // namespace tw
