/*
 * Connects the projects widgets to the store in both directions. Outward, intents from tiles,
 * menus and dialogs are translated into reducer actions and sent. Inward, a StoreBinding owned by
 * each widget reads the state and pushes values into it again when what it read changes. Widgets
 * therefore change their shown state by way of the store: an answer or dismissal is sent as an
 * action, and the resulting state comes back through the binding.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridStoreBindings.h"

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsGridQueries.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/FilesImportPicker.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridView.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsLoaderOverlay.h"
#include "UI/ObserveOnEventLoop.h"

#include <QAbstractButton>
#include <QObject>

namespace tw {

namespace {

namespace A = ProjectsActions;
namespace F = FilesImportActions;
namespace G = GridIntents;
namespace N = NewProjectMenuIntents;

// Visitor with one overload per intent and no catch-all, so adding a case to ProjectsGridIntent
// without a translation here stops the build at std::visit.
struct GridActions {
    ProjectsReducerAction operator()(const G::projectSelected& i) const { return A::projectSelected{i.value}; }
    ProjectsReducerAction operator()(const G::toggleProjectSelection& i) const {
        return A::toggleProjectSelection{i.value};
    }
    ProjectsReducerAction operator()(const G::batchTapped& i) const { return A::batchTapped{i.value}; }
    ProjectsReducerAction operator()(const G::toggleBatchSelection& i) const { return A::toggleBatchSelection{i.value}; }
    ProjectsReducerAction operator()(const G::selectTapped&) const { return A::selectTapped{}; }
    ProjectsReducerAction operator()(const G::copyProject& i) const { return A::copyProject{i.value}; }
    ProjectsReducerAction operator()(const G::changeMedia& i) const { return A::changeMedia{i.value}; }
    ProjectsReducerAction operator()(const G::deleteProject& i) const { return A::deleteProject{i.value}; }
    ProjectsReducerAction operator()(const G::exportBatchTapped& i) const { return A::exportBatchTapped{i.value}; }
    ProjectsReducerAction operator()(const G::addClipsTapped& i) const { return A::addClipsTapped{i.value}; }
    ProjectsReducerAction operator()(const G::renameBatchTapped& i) const { return A::renameBatchTapped{i.value}; }
    ProjectsReducerAction operator()(const G::ungroupBatchTapped& i) const { return A::ungroupBatchTapped{i.value}; }
    ProjectsReducerAction operator()(const G::deleteBatchTapped& i) const { return A::deleteBatchTapped{i.value}; }
};

struct MenuActions {
    ProjectsReducerAction operator()(const N::photosTapped& i) const { return A::photosTapped{i.isBatch}; }
    ProjectsReducerAction operator()(const N::filesTapped& i) const {
        // File choices belong to a nested feature, so the action is wrapped twice: the inner
        // filesTapped keeps the batch flag and the outer filesImport routes it.
        return A::filesImport{F::filesTapped{i.isBatch}};
    }
    ProjectsReducerAction operator()(const N::batchSourceClosed&) const { return A::batchSourceClosed{}; }
};

// Redraws a widget from the store whenever what the last drawing read
// changes; lives as the widget's child, so the drawing ends with it.
class StoreBinding : public QObject {
public:
    StoreBinding(QObject& owner, std::function<void()> render) : QObject(&owner), render_(std::move(render)) {
        observe();
    }

private:
    void observe() {
        // On a change this calls observe() again, which passes the same render_ and replaces the
        // subscription. What is watched thus follows the latest drawing, even when its branches
        // read different parts of the state than before.
        subscription_ = observeOnEventLoop(this, render_, [this] { observe(); });
    }

    std::function<void()> render_;
    ObservationSubscription subscription_;
};

} // namespace

ProjectsReducerAction projectsAction(const ProjectsGridIntent& intent) { return std::visit(GridActions{}, intent); }

ProjectsReducerAction projectsAction(const NewProjectMenuIntent& intent) { return std::visit(MenuActions{}, intent); }

ProjectsReducerAction cancelAction(ImportLoaderSource source) {
    switch (source) {
    case ImportLoaderSource::originalVideoDownload: return A::cancelOriginalVideoDownloadTapped{};
    case ImportLoaderSource::pickerImport: return A::cancelPickerImportTapped{};
    case ImportLoaderSource::filesImport: return A::filesImport{F::cancelTapped{}};
    case ImportLoaderSource::batchImport: return A::batchImportCancelTapped{};
    }
    // Reached just when source holds a value outside the named cases. Leaving out a default label
    // lets the compiler warn when a new source is not handled above.
    return A::batchImportCancelTapped{};
}

GridSelection gridSelection(const ProjectsReducerState& state) {
    return GridSelection{state.isSelecting(), state.selectedProjectIDs()};
}

ImportLoaderInputs importLoaderInputs(const ProjectsReducerState& state) {
    // Read in the order the card is chosen, stopping at the first that gives
    // one, so the loader is redrawn only for what can change its card.
    ImportLoaderInputs inputs;
    inputs.originalVideoDownload = state.originalVideoDownload();
    if (inputs.originalVideoDownload) return inputs;
    inputs.pickerImportStatus = state.pickerImportStatus();
    // A status that shows no detail does not end the search. For example, a picker status without
    // detail followed by a files import with detail returns both, and the batch import is left
    // unread.
    if (inputs.pickerImportStatus && inputs.pickerImportStatus->showsDetail) return inputs;
    inputs.filesImport = state.filesImport();
    if (inputs.filesImport && inputs.filesImport->showsDetail) return inputs;
    inputs.batchImport = state.batchImport();
    // The pending flag matters just alongside a batch import; without one it keeps its default and
    // is not read.
    if (inputs.batchImport) inputs.hasPendingICloudBatchImport = state.pendingICloudBatchImport().has_value();
    return inputs;
}

ProjectsGridSend projectsGridSender(ProjectsStore store) {
    // The animation argument is unnamed and unused: the store receives the same action whichever
    // animation the control asked for.
    return [store](ProjectsGridIntent intent, SendAnimation) { store.send(projectsAction(intent)); };
}

namespace {

// The grid's tiles as places in the store's lists: the records stay in the
// state, the one copy of the library, and are read for the tiles on screen.
class StoreGridSource final : public ProjectsGridSource {
public:
    // The entries are a snapshot of the order at creation, so count() and id() stay steady for
    // this source's life. item() looks the record up in the current state at each call and returns
    // an optional. Indexes are not checked and must be below count().
    StoreGridSource(ProjectsStore store, std::vector<ProjectsGridEntry> entries)
        : store_(std::move(store)), entries_(std::move(entries)) {}
    std::size_t count() const override { return entries_.size(); }
    UUID id(std::size_t index) const override { return entries_[index].id(); }
    std::optional<ProjectsGridItem> item(std::size_t index) const override {
        return gridItem(store_.state(), entries_[index]);
    }

private:
    ProjectsStore store_;
    std::vector<ProjectsGridEntry> entries_;
};

} // namespace

std::shared_ptr<const ProjectsGridSource> projectsGridSource(ProjectsStore store) {
    // Listed in a statement of its own, before the store is moved; as arguments of one call, the
    // move could come before the read.
    auto entries = gridEntries(store.state());
    return std::make_shared<StoreGridSource>(std::move(store), std::move(entries));
}

void bindProjectsGrid(ProjectsGridView& grid, ProjectsStore store) {
    // Two bindings, so a click that selects a card redraws the cards in view
    // and does not list a library of thousands again.
    new StoreBinding(grid, [&grid, store] { grid.setSource(projectsGridSource(store), grid.selection()); });
    new StoreBinding(grid, [&grid, store] { grid.setSelection(gridSelection(store.state())); });
}

void bindProjectsLoaderOverlay(ProjectsLoaderOverlay& overlay, ProjectsStore store) {
    overlay.onCancel = [store](ImportLoaderSource source) { store.send(cancelAction(source)); };
    // The binding is a child of the overlay, so the reference it captures is not used after the
    // overlay is destroyed. The same ownership covers the raw pointers captured in the functions
    // below.
    new StoreBinding(overlay, [&overlay, store] { overlay.setInputs(importLoaderInputs(store.state())); });
}

QWidget* makeProjectsLoaderOverlay(ProjectsStore store, QWidget* parent) {
    auto* overlay = new ProjectsLoaderOverlay(parent);
    bindProjectsLoaderOverlay(*overlay, std::move(store));
    return overlay;
}

NewProjectMenu* makeNewProjectMenu(QAbstractButton& button, ProjectsStore store) {
    // The menu belongs to the button, so the returned pointer is for access and the caller does
    // not delete it.
    auto* menu = new NewProjectMenu(button, [store](NewProjectMenuIntent intent) { store.send(projectsAction(intent)); });
    new StoreBinding(*menu, [menu, store] { menu->setChoosingBatchSource(store.state().isChoosingBatchSource()); });
    return menu;
}

FilesImportPicker* attachFilesImportPicker(QWidget& screen, ProjectsStore store, bool nativeDialog) {
    FilesImportPicker::Callbacks callbacks;
    callbacks.onPicked = [store](std::vector<std::filesystem::path> files) {
        store.send(A::filesImport{F::filesPicked{std::move(files)}});
    };
    callbacks.onDismissed = [store] {
        // Dismissal is written back to the state as a false flag. Otherwise the store would still
        // say the picker is presented, and a later request to show it would be no change.
        store.send(A::binding::set(ProjectsReducerState::isPresentedFilesPickerKey, false));
    };
    auto* picker = new FilesImportPicker(screen, std::move(callbacks), nativeDialog);
    new StoreBinding(*picker, [picker, store] {
        // Both values are read in one drawing, so a change to either passes the pair again and the
        // picker never gets one without the other.
        const auto& state = store.state();
        picker->setPresented(state.isPresentedFilesPicker(), state.isPickingBatch());
    });
    return picker;
}

// Gives no question when there is no files import or when that import carries no warning; an alert
// fed with this result has nothing to ask in either case.
std::optional<LargeCopyQuestion> largeCopyQuestion(const ProjectsReducerState& state) {
    const auto& files = state.filesImport();
    if (!files || !files->largeCopyWarning) return std::nullopt;
    const auto& warning = *files->largeCopyWarning;
    return LargeCopyQuestion{warning.copies, warning.fitsInStorage, warning.availableStorage};
}

LargeCopyAlert* attachLargeCopyAlert(QWidget& screen, ProjectsStore store, LargeCopyQuestionReader question) {
    // The answer is sent as an action and the alert is left alone here. It goes when the state
    // that follows makes the reader below return no question.
    auto* alert = new LargeCopyAlert(screen, [store](bool copy) {
        if (copy)
            store.send(A::filesImport{F::largeCopyConfirmed{}});
        else
            store.send(A::filesImport{F::largeCopyDeclined{}});
    });
    // The reader is supplied by the caller, which decides where in the state the question comes
    // from. It is moved into the binding and runs on each redraw.
    new StoreBinding(*alert, [alert, store, question = std::move(question)] {
        alert->setQuestion(question(store.state()));
    });
    return alert;
}

} // namespace tw
