/*
 * Builds the projects screen and keeps it in step with the store: a page stack with the grid at
 * its root and one page per open editor, and above it a banner and full-size covers. Control runs
 * in a circle: widgets send actions to the store, and observe() has render() bring each part in
 * line with the state. Little is kept locally: the fold, the size class, the delete confirmation
 * and which pickers are open. Those changes come without a store change, so their handlers redraw
 * the affected parts themselves. The widgets must be built before the first render, which uses
 * them without null checks.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsView.h"

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsBatchRules.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsGridQueries.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsStoreNotice.h"
#include "Features/TabBar/ProjectsTab/Projects/View/ImportBannerView.h"
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsEditorDestination.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/NewProjectMenu.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsEmptyState.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridStoreBindings.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridView.h"
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsPhotoPicker.h"
#include "Platform/Foundation/Localizer.h"
#include "Platform/Foundation/ProcessHeap.h"
#include "Platform/Image/ThreadPool.h"
#include "UI/KitColors.h"
#include "UI/LoadingView.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationTitle.h"
#include "UI/ObserveOnEventLoop.h"
#include "UI/SheetFocus.h"
#include "UI/Typeface.h"
#include "UI/WindowLayout.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tw {

namespace pa = ProjectsActions;

namespace {

// The new-project capsule: green, a plus and the title in black.
class NewProjectButton : public QPushButton {
public:
    explicit NewProjectButton(QWidget* parent) : QPushButton(parent) {
        setText(QStringLiteral("+  ") + QString::fromStdString(localized("projects.button.new_project")));
        // The plus sign in the title is only for the eye; the accessible name leaves it out.
        setAccessibleName(QString::fromStdString(localized("projects.button.new_project")));
        setFont(fontNamed("ClashDisplay-SemiBold", 17));
        setCursor(Qt::PointingHandCursor);
        // Equal minimum and maximum fix the height at 64, so the capsule's corner radius is 32.
        setMinimumHeight(64);
        setMaximumHeight(64);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(assetColor(AssetColor::main));
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.setPen(Qt::black);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

ProjectsView::ProjectsView(ProjectsStore store, QWidget* parent) : ProjectsView(std::move(store), parent, Options{}) {}

ProjectsView::ProjectsView(ProjectsStore store, QWidget* parent, Options options)
    : QWidget(parent), store_(std::move(store)), options_(std::move(options)) {
    // Has to be filled in before observing starts, because presentPicker() calls it without a
    // check.
    if (!options_.photoPicker) options_.photoPicker = livePhotoPicker();
    build();
    observe();
}

ProjectsView::~ProjectsView() = default;

void ProjectsView::send(Action action) const { store_.send(std::move(action)); }

void ProjectsView::build() {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, assetColor(AssetColor::projectsBackground));
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    stack_ = new QStackedWidget(this);
    layout->addWidget(stack_);
    root_ = buildRoot();
    stack_->addWidget(root_);
    // Needs root_ and bar_, which buildRoot() has just set.
    attachTitle();
    filesPicker_ = attachFilesImportPicker(*this, store_);
    largeCopyAlert_ = attachLargeCopyAlert(*this, store_);

    // A direct child of the view outside its layout, so it floats over the stack; placeOverlays()
    // gives it its place.
    banner_ = new ImportBannerView(this);
    banner_->hide();
    connect(banner_, &QAbstractButton::clicked, this, [this] { send(Action{pa::importBannerTapped{}}); });

    batchExportCover_ = cover("batchExportCover");
    exportCover_ = cover("exportCover");
    galleryCover_ = cover("galleryCover");
    whatsNewCover_ = cover("whatsNewCover");
}

// Makes an empty, hidden host outside the view's layout. placeOverlays() stretches it over the
// whole view, and its own layout has no margins, so what is put in it fills it to the edges.
QWidget* ProjectsView::cover(const char* name) {
    auto* widget = new QWidget(this);
    widget->setObjectName(name);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    SheetFocus::hold(widget);
    widget->hide();
    return widget;
}

QWidget* ProjectsView::buildRoot() {
    auto* root = new QWidget(stack_);
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar_ = new NavigationBar(root);
    bar_->setStandardTitle(QString::fromStdString(localized("home.title.app_name")));
    layout->addWidget(bar_);
    // The toolbar's click handlers hold its address; the unique_ptr keeps that address fixed.
    toolbar_ = std::make_unique<ProjectsToolbar>(
        bar_, ProjectsToolbar::Actions{
                  .select = [this] { send(Action{pa::selectTapped{}}); },
                  .cancelSelection = [this] { send(Action{pa::cancelSelectionTapped{}}); },
                  .selectAll = [this] { send(Action{pa::selectAllTapped{}}); },
                  .sortType = [this](SortByType value) { send(Action{pa::setSortType{value}}); },
                  .sortOrder = [this](SortOrder value) { send(Action{pa::setSortOrder{value}}); }});

    content_ = new QStackedWidget(root);
    busyPage_ = new QWidget(content_);
    auto* busyLayout = new QVBoxLayout(busyPage_);
    busyLayout->addStretch();
    loading_ = new LoadingView(busyPage_, options_.scheduler);
    busyLayout->addWidget(loading_, 0, Qt::AlignCenter);
    busyLayout->addStretch();
    gridPage_ = buildGridPage();
    emptyPage_ = new QWidget(content_);
    auto* emptyLayout = new QVBoxLayout(emptyPage_);
    emptyLayout->setContentsMargins(40, 0, 40, 0);
    emptyState_ = new ProjectsEmptyState(emptyPage_);
    emptyLayout->addWidget(emptyState_);
    // renderContent() picks a page by its pointer, so the order in which they are added does not
    // matter.
    content_->addWidget(busyPage_);
    content_->addWidget(gridPage_);
    content_->addWidget(emptyPage_);
    layout->addWidget(content_, 1);

    // Make batch sends its action straight away, while delete only raises the confirmation and
    // sends nothing yet.
    selectionBar_ = new ProjectsSelectionBar([this] { send(Action{pa::makeBatchTapped{}}); },
                                             [this] { setShowDeleteConfirmation(true); }, root);
    selectionBar_->hide();
    layout->addWidget(selectionBar_);
    auto* newProjectRow = new QWidget(root);
    auto* rowLayout = new QHBoxLayout(newProjectRow);
    rowLayout->setContentsMargins(16, 0, 16, 16);
    newProject_ = new NewProjectButton(newProjectRow);
    rowLayout->addWidget(newProject_);
    newProjectMenu_ = makeNewProjectMenu(*newProject_, store_);
    layout->addWidget(newProjectRow);
    return root;
}

QWidget* ProjectsView::buildGridPage() {
    auto* scroll = new QScrollArea(content_);
    scroll->setObjectName("projectsGridScroll");
    // Lets the holder follow the viewport's width, so the grid is laid out again as the window
    // changes.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    auto* holder = new QWidget(scroll);
    holder->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(holder);
    // Starting values: layoutGrid() sets the margins again once the size or the fold is known.
    layout->setContentsMargins(static_cast<int>(ProjectsScreenLayout::edgeMargin), 10,
                               static_cast<int>(ProjectsScreenLayout::edgeMargin), 0);
    grid_ = new ProjectsGridView(projectsGridSender(store_), holder);
    layout->addWidget(grid_);
    // Room under the last row so the bottom bar never covers it.
    layout->addSpacing(100);
    // Takes up spare height, so that a few rows stay at the top instead of spreading out.
    layout->addStretch();
    scroll->setWidget(holder);
    bindProjectsGrid(*grid_, store_);
    return scroll;
}

void ProjectsView::attachTitle() {
    const auto panes = foldLayout();
    const std::optional<ProjectsScreenLayout::Span> span =
        panes ? std::optional<ProjectsScreenLayout::Span>(panes->left) : std::nullopt;
    // The title takes its span when it is made, so a changed span needs a new title. This runs on
    // each resize, and an equal span keeps the present one.
    if (titleSpan_ == span) return;
    titleSpan_ = span;
    delete title_;
    title_ = new NavigationTitle(QString::fromStdString(localized("home.title.app_name")), true, span, false,
                                 options_.traits);
    title_->attach(root_, bar_, NavigationBar::height);
}

void ProjectsView::layoutGrid() {
    attachTitle();
    // Only the number of columns is passed on: 4 with a fold or in the regular layout, otherwise
    // 3.
    grid_->setColumnCount(static_cast<int>(gridColumns().size()));
    // The cast holds because gridPage_ is the scroll area that buildGridPage() returned.
    auto* scroll = static_cast<QScrollArea*>(gridPage_);
    if (auto* layout = scroll->widget() ? scroll->widget()->layout() : nullptr) {
        const auto panes = foldLayout();
        // With a fold the leading margin is where the left pane starts. The trailing one stays at
        // the edge margin, since the right pane ends exactly there.
        layout->setContentsMargins(static_cast<int>(ProjectsScreenLayout::gridLeadingPadding(panes)), 10,
                                   static_cast<int>(ProjectsScreenLayout::edgeMargin), 0);
    }
}

void ProjectsView::observe() {
    // Passes observe() itself as the follow-up, so that each follow-up takes out a new
    // subscription, which replaces the one held here.
    subscription_ = observeOnEventLoop(this, [this] { render(); }, [this] { observe(); });
}

void ProjectsView::render() {
    const State& state = store_.state();
    renderNavigation(state);
    renderContent(state);
    renderToolbar(state);
    renderBottomBar(state);
    renderBanner(state);
    renderPickers(state);
    renderAlertsOfContent(state);
    renderAlerts(state);
    renderCovers(state);
    // Comes last: it raises only what is visible, and the calls above decide that.
    placeOverlays();
}

void ProjectsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // With an editor on top the root is not what appears. renderNavigation() sends the same action
    // when the last editor leaves.
    if (stack_->currentWidget() == root_) send(Action{pa::onAppear{}});
}

void ProjectsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Must be set before layoutGrid() and renderBottomBar(), which both read it.
    bothRegular_ = horizontalSizeClass(width()) == SizeClass::regular && verticalSizeClass(height()) == SizeClass::regular;
    layoutGrid();
    renderBottomBar(store_.state());
    placeOverlays();
}

// A fold can change while the window keeps its size, so no resize event would bring the layout up
// to date.
void ProjectsView::setFoldSpan(std::optional<ProjectsScreenLayout::Span> span) {
    foldSpan_ = span;
    layoutGrid();
    renderBottomBar(store_.state());
}

std::optional<ProjectsScreenLayout::FoldPanes> ProjectsView::foldLayout() const {
    // Empty without a fold, and also when the fold lies too near an edge for two equal panes.
    return ProjectsScreenLayout::foldLayout(foldSpan_, width());
}

std::vector<ProjectsScreenLayout::GridColumn> ProjectsView::gridColumns() const {
    return ProjectsScreenLayout::gridColumns(foldLayout(), bothRegular_);
}

ProjectsEditorDestination* ProjectsView::topEditor() const {
    return pageOrder_.empty() ? nullptr : pages_.at(pageOrder_.back());
}

// Brings the pages in line with the path: those whose id has gone are deleted, new ids get a page
// at the end, and the last page is shown. Going from [A, B] to [A, C] deletes B's page, keeps A's
// with all its widget state, and adds and shows C's.
void ProjectsView::renderNavigation(const State& state) {
    const auto ids = state.path().ids();
    // Read before any page is removed, so that leaving the last editor can be told from a root
    // that had none.
    const bool hadEditors = !pageOrder_.empty();
    for (auto it = pageOrder_.begin(); it != pageOrder_.end();) {
        if (std::ranges::find(ids, *it) != ids.end()) {
            ++it;
            continue;
        }
        ProjectsEditorDestination* page = pages_.at(*it);
        // Taking a page out of the stack does not delete it, so the delete has to follow.
        stack_->removeWidget(page);
        delete page;
        // Must come before the erase from pageOrder_, because the id is read through that
        // iterator.
        pages_.erase(*it);
        it = pageOrder_.erase(it);
    }
    for (const auto& id : ids) {
        if (pages_.contains(id)) continue;
        // The state function returns a reference, so it needs something lasting to refer to even
        // when the element has left the path before its page is deleted. The copy made here serves
        // then, and the shared pointer lets copies of the function use the same one.
        auto elementStore = store_.scope<ProjectsPath::State, ProjectsPath::Action>(
            [id, kept = std::make_shared<const ProjectsPath::State>(*state.path().find(id))](
                const State& s) -> const ProjectsPath::State& {
                const auto* live = s.path().find(id);
                return live ? *live : *kept;
            },
            [id](ProjectsPath::Action a) {
                // Wraps the editor's action with its element's id, so that it is addressed to this
                // element and no other.
                return Action{pa::path{StackElementAction<ProjectsPath::Action>{id, std::move(a)}}};
            });
        ProjectsEditorDestination* page = nullptr;
        // The page observes its own store, so what its constructor reads should not count as read
        // by this render.
        untracked([&] {
            page = new ProjectsEditorDestination(elementStore, *state.path().find(id), stack_, options_.traits,
                                                 options_.scheduler);
        });
        stack_->addWidget(page);
        pages_.emplace(id, page);
        pageOrder_.push_back(id);
    }
    stack_->setCurrentWidget(pageOrder_.empty() ? root_ : static_cast<QWidget*>(pages_.at(pageOrder_.back())));
    // The root appears again when the last editor is popped.
    if (hadEditors && pageOrder_.empty() && isVisible()) send(Action{pa::onAppear{}});
    // Unlike the action above this does not depend on visibility: the memory can go back while the
    // screen is hidden.
    if (hadEditors && pageOrder_.empty()) releaseHeapSoon();
}

// An editor's frames, renders and decodes are freed across the arenas of the
// threads that made them, between blocks still in use, where the heap keeps
// them resident: after 12 photos of 24 MP and 2 4K clips handed over and left
// one at a time, some 170 MB of free pages, against about 100 MB once handed
// back. Once the editor's last work (its save, the list's previews) has had a
// moment to end, the render pool's workers let go of the scratch they grew
// for its frames (the most any one render needed, kept for the next) and the
// free pages go back, off the event loop, since walking every arena takes a
// while.
void ProjectsView::releaseHeapSoon() {
    // Made on first use and kept, so there is one timer and one connection however often editors
    // are left.
    if (!heapRelease_) {
        heapRelease_ = new QTimer(this);
        heapRelease_->setSingleShot(true);
        heapRelease_->setInterval(kHeapReleaseDelay);
        connect(heapRelease_, &QTimer::timeout, this,
                [] {
                    // Captures nothing from the view, so the job can still finish after the view
                    // is gone.
                    QThreadPool::globalInstance()->start([] {
                        // Goes first, so that the memory let go here can be among the free pages
                        // handed back next.
                        ThreadPool::shared().releaseScratch();
                        ProcessHeap::releaseFreePages();
                    });
                });
    }
    // Starting a running timer begins its delay again, so several editors left in quick succession
    // lead to one release, counted from the last.
    heapRelease_->start();
}

void ProjectsView::renderContent(const State& state) {
    const bool busy = isImportBusy(state);
    // Fetching an original video does not take this branch: the listed projects stay in view,
    // dimmed and closed to the mouse, instead of giving way to the busy page.
    if (busy && !state.originalVideoDownload()) {
        content_->setCurrentWidget(busyPage_);
        // The spinner stays hidden when import progress is shown or an editor covers the root.
        loading_->setVisible(!showsImportProgress(state) && state.path().empty());
        return;
    }
    if (!state.projects().empty()) {
        content_->setCurrentWidget(gridPage_);
        // The page owns its effect, so it is made once and found again here on later renders.
        auto* dim = qobject_cast<QGraphicsOpacityEffect*>(gridPage_->graphicsEffect());
        if (!dim) {
            dim = new QGraphicsOpacityEffect(gridPage_);
            gridPage_->setGraphicsEffect(dim);
        }
        dim->setOpacity(busy ? 0.5 : 1.0);
        // Opening a project blocks the mouse without dimming; an import does both.
        gridPage_->setAttribute(Qt::WA_TransparentForMouseEvents, state.isOpeningProject() || busy);
        return;
    }
    const auto& problem = state.libraryProblem();
    // Without a problem the blank notice replaces whatever texts an earlier problem left.
    const BatchNotice said = problem ? libraryUnavailableNotice(*problem) : BatchNotice{};
    emptyState_->setTexts(said.title, said.message);
    content_->setCurrentWidget(emptyPage_);
}

void ProjectsView::renderToolbar(const State& state) {
    const auto& projects = state.projects();
    // Safe to call on each render, as the toolbar ignores a model equal to the one it shows.
    toolbar_->setModel({.isSelecting = state.isSelecting(),
                        .hasProjects = !projects.empty(),
                        .allSelected = state.selectedProjectIDs().size() == projects.size(),
                        .sort = state.projectSort()});
}

void ProjectsView::renderBottomBar(const State& state) {
    const bool selecting = state.isSelecting();
    const auto& selected = state.selectedProjectIDs();
    // Entering selection mode is not enough: the bar waits for the first selected project.
    selectionBar_->setVisible(selecting && !selected.empty());
    if (selecting && !selected.empty()) {
        // Counts the selected projects that are in the list; an id with no listed project does not
        // help to reach the two that a batch needs.
        const auto listed = std::ranges::count_if(state.projects(), [&](const ProjectData& p) {
            return selected.contains(p.id);
        });
        // A selection that already is a batch gets no button. Otherwise two listed projects are
        // enough to show it, and canMakeBatch decides whether its title is dimmed.
        const bool existing = selectionMatchesExistingBatch(state);
        selectionBar_->setModel({.showsMakeBatch = listed >= 2 && !existing,
                                 .canMakeBatch = canMakeBatch(state),
                                 .overlapsBatch = selectionIncludesBatchMember(state),
                                 .makeBatchHint = validateMakeBatch(state).value_or(""),
                                 .selectedCount = selected.size()});
    }
    // With the edge toolbar the new-project control is a bar item that stays
    // usable during an import; the floating button hides while one runs.
    const bool asToolbarItem = options_.traits.edgeToolbarLayout;
    const bool busy = isImportBusy(state);
    // Hides the whole row rather than the button, so that its margins take no room either.
    QWidget* row = newProject_->parentWidget();
    row->setVisible(!selecting && (asToolbarItem || !busy));
    const auto panes = foldLayout();
    const bool capped = ProjectsScreenLayout::isRegularWithoutFold(bothRegular_, panes);
    // The large value lifts the 360 cap again when the layout leaves the regular size or gains a
    // fold.
    newProject_->setMaximumWidth(capped && !asToolbarItem ? 360 : QWIDGETSIZE_MAX);
    auto* rowLayout = static_cast<QHBoxLayout*>(row->layout());
    // Puts the button under the right pane: at a width of 1000 with that pane from 520 to 980, the
    // margins are 520 and 20 and the button is 460 wide.
    if (panes && !asToolbarItem) {
        rowLayout->setContentsMargins(static_cast<int>(panes->right.first), 0,
                                      static_cast<int>(width() - panes->right.second), 16);
    } else {
        rowLayout->setContentsMargins(16, 0, 16, 16);
    }
}

void ProjectsView::renderBanner(const State& state) {
    const auto& banner = state.importBanner();
    banner_->setVisible(banner.has_value());
    if (banner) banner_->setFileName(banner->fileName);
}

void ProjectsView::renderPickers(const State& state) {
    // The state says "presented" for as long as the picker is up, and renders go on meanwhile. The
    // local flag keeps each of them from opening another picker.
    if (state.isPresentedPhotosPicker() && !mainPickerOpen_) {
        const int limit =
            ProjectsScreenLayout::mainPickerLimit(state.projectToMediaChange().has_value(), state.isPickingBatch());
        presentPicker(false, {limit, ProjectsScreenLayout::PickerFilter::allExceptPanoramas});
    }
    // Has a flag of its own, so the two pickers are tracked apart.
    if (state.isPresentedAddClipsPicker() && !addClipsPickerOpen_) {
        const auto& group = state.addClipsGroupID();
        presentPicker(true, {ProjectsScreenLayout::addClipsSelectionLimit(state.batches(), group),
                             ProjectsScreenLayout::addClipsFilter(state.batches(), state.projects(), group)});
    }
}

void ProjectsView::presentPicker(bool addClips, PhotoPickerRequest request) {
    (addClips ? addClipsPickerOpen_ : mainPickerOpen_) = true;
    // The answer can come after the view has been destroyed; the guarded pointer is null by then
    // and the answer is dropped.
    QPointer<ProjectsView> self(this);
    options_.photoPicker(this, request, [self, addClips](std::vector<PhotosPickerItem> picked) {
        if (!self) return;
        (addClips ? self->addClipsPickerOpen_ : self->mainPickerOpen_) = false;
        if (addClips) {
            // The items go in before the picker is marked as closed. An empty pick writes no
            // selection and only closes it.
            if (!picked.empty()) self->bind(State::addClipsSelectionKey, std::move(picked));
            self->bind(State::isPresentedAddClipsPickerKey, false);
        } else {
            if (!picked.empty()) self->bind(State::pickerSelectionKey, std::move(picked));
            self->bind(State::isPresentedPhotosPickerKey, false);
        }
    });
}

void ProjectsView::setShowDeleteConfirmation(bool shown) {
    showDeleteConfirmation_ = shown;
    // The flag lives in the view and not in the store, so no observation follows its change and
    // the alerts are rendered by hand.
    renderAlertsOfContent(store_.state());
}

void ProjectsView::placeOverlays() {
    const int bannerHeight = banner_->sizeHint().height();
    // The banner floats 8 points below the navigation bar, across the full width.
    banner_->setGeometry(0, NavigationBar::height + 8, width(), bannerHeight);
    if (banner_->isVisible()) banner_->raise();
    // The covers lie over everything, the banner included.
    for (QWidget* cover : {batchExportCover_, exportCover_, galleryCover_, whatsNewCover_}) {
        cover->setGeometry(rect());
        // Raised in list order, so if several covers are visible the later one ends on top.
        if (cover->isVisible()) cover->raise();
    }
}

} // namespace tw
