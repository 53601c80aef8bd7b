#pragma once

// Where the grid's widgets meet the projects store. The widgets themselves
// take plain values and report plain intents; this one file turns the state
// into those values and the intents into the feature's actions, so only the
// screens that bind pay for the feature's headers.

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducerAction.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducerState.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ImportLoaderChoice.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/LargeCopyAlert.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/NewProjectMenu.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridIntent.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridValues.h"
#include "Platform/Architecture/Store.h"

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QWidget;

namespace tw {

class FilesImportPicker;
class NewProjectMenu;
class ProjectsGridSource;
class ProjectsGridView;
class ProjectsLoaderOverlay;

using ProjectsStore = Store<ProjectsReducerState, ProjectsReducerAction>;

// ---- values and actions, without widgets ----
ProjectsReducerAction projectsAction(const ProjectsGridIntent& intent);
ProjectsReducerAction projectsAction(const NewProjectMenuIntent& intent);
// What a loader card's Cancel sends.
ProjectsReducerAction cancelAction(ImportLoaderSource source);

GridSelection gridSelection(const ProjectsReducerState& state);
ImportLoaderInputs importLoaderInputs(const ProjectsReducerState& state);

// Sends a grid intent to the store. The desktop store has no animated
// transactions: the animation only tells the screen how the change should
// look, and every intent is sent the same way.
ProjectsGridSend projectsGridSender(ProjectsStore store);

// The grid's tiles as the store lists them now, read from its state as they are shown.
std::shared_ptr<const ProjectsGridSource> projectsGridSource(ProjectsStore store);

// ---- widgets kept drawn from the store, for as long as they live ----
// The grid shows the feature's grid items and selection.
void bindProjectsGrid(ProjectsGridView& grid, ProjectsStore store);
// The tab bar's import loader: an overlay over `parent`, bound to the store.
QWidget* makeProjectsLoaderOverlay(ProjectsStore store, QWidget* parent);
void bindProjectsLoaderOverlay(ProjectsLoaderOverlay& overlay, ProjectsStore store);
// The new-project menu over the screen's button, opened by isChoosingBatchSource.
NewProjectMenu* makeNewProjectMenu(QAbstractButton& button, ProjectsStore store);
// The Files picker over the projects screen, open while isPresentedFilesPicker holds.
FilesImportPicker* attachFilesImportPicker(QWidget& screen, ProjectsStore store, bool nativeDialog = true);

// The large-copy question of the running files import. The files import's
// warning carries the copies only, so the default counts them as fitting with
// the free space unknown; a screen that knows more passes its own reading.
using LargeCopyQuestionReader = std::function<std::optional<LargeCopyQuestion>(const ProjectsReducerState&)>;
std::optional<LargeCopyQuestion> largeCopyQuestion(const ProjectsReducerState& state);
LargeCopyAlert* attachLargeCopyAlert(QWidget& screen, ProjectsStore store,
                                     LargeCopyQuestionReader question = largeCopyQuestion);

} // namespace tw
