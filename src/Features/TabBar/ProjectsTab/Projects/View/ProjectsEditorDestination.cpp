#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsEditorDestination.h"

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/ImageFilterViewController.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/VideoFilterViewController.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/ZoomingScrollView.h"
#include "UI/BatchExportMenu.h"
#include "UI/DuoEditorSideBar.h"
#include "UI/KitColors.h"
#include "UI/NavigationBackButton.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationSaveButton.h"
#include "UI/ObserveOnEventLoop.h"
#include "UI/TabBarHider.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace tw {

namespace {

using Path = ProjectsPath;

// The editor's state while its element is on the stack; the copy taken at the
// push stands in while the element is being taken down.
template <class Case>
auto editorState(std::shared_ptr<const Case> kept) {
    return [kept](const Path::State& element) -> const decltype(kept->state)& {
        if (const auto* live = std::get_if<Case>(&element)) return live->state;
        return kept->state;
    };
}

template <class Action>
PanelReducerAction panelAction(Action action) {
    return PanelReducerAction{std::move(action)};
}

} // namespace

ProjectsEditorDestination::ProjectsEditorDestination(ElementStore store, const ProjectsPath::State& initial,
                                                     QWidget* parent, PlatformTraits traits,
                                                     std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), store_(std::move(store)), traits_(traits), scheduler_(std::move(scheduler)) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, assetColor(AssetColor::background));
    setPalette(palette);
    // Clicks on the editor's bare areas bring the keyboard here, so Escape reaches the page.
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    isVideo_ = std::holds_alternative<Path::videoFilterState>(initial);
    // The older look's editors carry their own back and export buttons.
    if (traits_.glassControls) {
        buildNavigationBar();
        layout->addWidget(bar_);
    }
    if (isVideo_) buildVideo(initial);
    else buildImage(initial);
    layout->addWidget(editor_, 1);
    layout->addWidget(sideBar_);
    // Hides the tab bar for as long as the editor is on screen.
    new TabBarHider(this, traits_, scheduler_);
    // Alt+Left as a shortcut, so a focused slider does not take it for a step.
    auto* back = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    back->setContext(Qt::WidgetWithChildrenShortcut);
    connect(back, &QShortcut::activated, this, [this] {
        if (isUncovered()) goBack();
    });
    observe();
}

ProjectsEditorDestination::~ProjectsEditorDestination() = default;

template <class ImageAction, class VideoAction>
void ProjectsEditorDestination::sendToEditor() const {
    if (isVideo_) store_.send(Path::Action{Path::videoFilterAction{VideoAction{}}});
    else store_.send(Path::Action{Path::imageFilterAction{ImageAction{}}});
}

void ProjectsEditorDestination::goBack() { sendToEditor<image_action::popToBack, video_action::popToBack>(); }

void ProjectsEditorDestination::buildNavigationBar() {
    bar_ = new NavigationBar(this);
    bar_->setLeading(new NavigationBackButton([this] { goBack(); }, false, traits_));
}

QAbstractButton* ProjectsEditorDestination::backButton() const {
    return bar_ ? qobject_cast<QAbstractButton*>(bar_->leading()) : nullptr;
}

QAbstractButton* ProjectsEditorDestination::saveButton() const {
    return bar_ ? qobject_cast<QAbstractButton*>(bar_->trailing()) : nullptr;
}

void ProjectsEditorDestination::keyPressEvent(QKeyEvent* event) {
    // Whatever inside the editor uses Escape (a field) has had it first. One
    // press closes one thing: the editor's topmost sheet, card or fullscreen,
    // and only with none of those open the editor itself.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (closeEditorsTopmost()) return;
        if (isUncovered()) {
            goBack();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

bool ProjectsEditorDestination::closeEditorsTopmost() {
    if (isVideo_) return static_cast<VideoFilterViewController*>(editor_)->closeTopmostOnEscape();
    return static_cast<ImageFilterViewController*>(editor_)->closeTopmostOnEscape();
}

bool ProjectsEditorDestination::isUncovered() const {
    const QWidget* top = window();
    const QWidget* hit = top->childAt(mapTo(top, rect().center()));
    if (!hit) return top == this;
    return hit == this || isAncestorOf(hit);
}

void ProjectsEditorDestination::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The editor takes the keyboard when it comes up, unless a control of its
    // own has it already, so Escape and the editor's keys work from the start:
    // the video editor's picture, where Space plays, or the page itself.
    takeKeyboard();
    // The screen it came from may still hand its focus on as it goes (a
    // clicked card hidden after this shows): taken again once that is done.
    QTimer::singleShot(0, this, [this] { takeKeyboard(); });
}

void ProjectsEditorDestination::takeKeyboard() {
    const QWidget* focused = QApplication::focusWidget();
    // The page itself holding the keyboard is not one of its controls having it.
    if (!isVisible() || (focused && focused != this && isAncestorOf(focused) && focused->isVisible())) return;
    QWidget* home = isVideo_ ? static_cast<VideoFilterViewController*>(editor_)->scrollView() : nullptr;
    (home ? home : this)->setFocus(Qt::OtherFocusReason);
}

void ProjectsEditorDestination::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The window's size decides the export item's form.
    refreshSaveItem();
}

void ProjectsEditorDestination::buildImage(const ProjectsPath::State& initial) {
    namespace ia = image_action;
    using Case = Path::imageFilterState;
    auto kept = std::make_shared<const Case>(std::get<Case>(initial));
    auto editorStore = store_.scope<ImageReducer::State, ImageReducer::Action>(
        editorState<Case>(kept), [](ImageReducer::Action a) { return Path::Action{Path::imageFilterAction{std::move(a)}}; });
    ImageFilterViewController::Options options;
    options.traits = traits_;
    options.verticalBarEdge = traits_.edgeToolbarLayout;
    options.scheduler = scheduler_;
    editor_ = new ImageFilterViewController(editorStore, this, options);
    auto send = [editorStore](ImageReducer::Action a) { editorStore.send(std::move(a)); };
    sideBar_ = new DuoEditorSideBar(
        {.undo = [send] { send(ia::panel{panelAction(PanelActions::undoButtonTapped{})}); },
         .redo = [send] { send(ia::panel{panelAction(PanelActions::redoButtonTapped{})}); },
         .savePreset = [send] { send(ia::panel{panelAction(PanelActions::savePresetButtonTapped{})}); },
         .exportAction = [send] { send(ia::saveButtonTapped{}); }},
        traits_, this);
}

void ProjectsEditorDestination::buildVideo(const ProjectsPath::State& initial) {
    namespace va = video_action;
    using Case = Path::videoFilterState;
    auto kept = std::make_shared<const Case>(std::get<Case>(initial));
    auto editorStore = store_.scope<VideoReducer::State, VideoReducer::Action>(
        editorState<Case>(kept), [](VideoReducer::Action a) { return Path::Action{Path::videoFilterAction{std::move(a)}}; });
    VideoFilterViewController::Options options;
    options.traits = traits_;
    options.verticalBarEdge = traits_.edgeToolbarLayout;
    options.scheduler = scheduler_;
    editor_ = new VideoFilterViewController(editorStore, this, options);
    auto send = [editorStore](VideoReducer::Action a) { editorStore.send(std::move(a)); };
    sideBar_ = new DuoEditorSideBar(
        {.undo = [send] { send(va::panel{panelAction(PanelActions::undoButtonTapped{})}); },
         .redo = [send] { send(va::panel{panelAction(PanelActions::redoButtonTapped{})}); },
         .savePreset = [send] { send(va::panel{panelAction(PanelActions::savePresetButtonTapped{})}); },
         .exportAction = [send] { send(va::saveButtonTapped{}); }},
        traits_, this);
}

void ProjectsEditorDestination::observe() {
    subscription_ = observeOnEventLoop(this, [this] { refresh(); }, [this] { observe(); });
}

void ProjectsEditorDestination::refresh() {
    refreshSideBar();
    refreshSaveItem();
    refreshAlert();
}

ProjectsEditorDestination::SaveItem ProjectsEditorDestination::currentSaveItem() const {
    SaveItem item;
    item.layout = windowLayoutClass(traits_, window()->size());
    std::optional<BatchStripState> strip;
    if (const auto* image = std::get_if<Path::imageFilterState>(&store_.state())) {
        strip = image->state.batchStrip();
    } else if (const auto* video = std::get_if<Path::videoFilterState>(&store_.state())) {
        strip = video->state.batchStrip();
        item.hidesOnTablet = video->state.exportOptions().isPresented();
    }
    if (strip && strip->clips.size() >= 2) {
        item.batchCount = static_cast<std::int64_t>(strip->clips.size());
        item.itemNoun = strip->itemNoun;
    }
    return item;
}

// The bar's export item where the bar has one, and the side bar's export
// otherwise, turn into the batch menu while two or more items are edited.
void ProjectsEditorDestination::refreshSaveItem() {
    if (!sideBar_) return;
    const SaveItem item = currentSaveItem();
    if (saveItem_ == item) return;
    const bool menuChanged = !saveItem_ || saveItem_->batchCount != item.batchCount || saveItem_->itemNoun != item.itemNoun;
    saveItem_ = item;
    std::optional<BatchExportMenu> menu;
    if (item.batchCount) {
        namespace ia = image_action;
        namespace va = video_action;
        menu = BatchExportMenu{.count = *item.batchCount,
                               .itemNoun = item.itemNoun,
                               .exportAll = [this] { sendToEditor<ia::saveButtonTapped, va::saveButtonTapped>(); },
                               .exportThis = [this] { sendToEditor<ia::exportThisClip, va::exportThisClip>(); }};
    }
    if (bar_)
        bar_->setTrailing(NavigationSaveButton::make(
            [this] { sendToEditor<image_action::saveButtonTapped, video_action::saveButtonTapped>(); }, menu,
            item.hidesOnTablet, traits_, item.layout));
    if (menuChanged) sideBar_->setBatchMenu(std::move(menu));
}

// The editors keep their alert in their state; its buttons only close it, and
// closing it dismisses the presentation.
void ProjectsEditorDestination::refreshAlert() {
    using Role = ProjectsAlertContent::Role;
    const auto& element = store_.state();
    if (const auto* image = std::get_if<Path::imageFilterState>(&element)) {
        const auto& presented = image->state.alert();
        alert_.update(this, presented.isPresented(), [this, &presented] {
            ProjectsAlertContent content{.title = presented->title, .message = presented->message};
            for (const auto& button : presented->buttons) {
                const Role role = button.role == ImageAlert::Role::cancel        ? Role::cancel
                                  : button.role == ImageAlert::Role::destructive ? Role::destructive
                                                                                 : Role::plain;
                content.buttons.push_back({button.title, role, {}});
            }
            content.closed = [this] {
                store_.send(Path::Action{Path::imageFilterAction{image_action::alert{Dismiss{}}}});
            };
            return content;
        });
    } else if (const auto* video = std::get_if<Path::videoFilterState>(&element)) {
        const auto& presented = video->state.alert();
        alert_.update(this, presented.isPresented(), [this, &presented] {
            return ProjectsAlertContent{
                .title = presented->title,
                .message = presented->message,
                .buttons = {{presented->buttonTitle, Role::cancel, {}}},
                .closed = [this] {
                    store_.send(Path::Action{Path::videoFilterAction{video_action::alert{Dismiss{}}}});
                }};
        });
    }
}

void ProjectsEditorDestination::refreshSideBar() {
    const auto& element = store_.state();
    if (const auto* image = std::get_if<Path::imageFilterState>(&element)) {
        const auto& panel = image->state.panelState();
        sideBar_->setFlags(!panel.undoStack().empty(), !panel.redoStack().empty(), panel.hasEdits(), false);
    } else if (const auto* video = std::get_if<Path::videoFilterState>(&element)) {
        const auto& panel = video->state.panelState();
        sideBar_->setFlags(!panel.undoStack().empty(), !panel.redoStack().empty(), panel.hasEdits(),
                           video->state.isPlayerFullScreen());
    }
}

} // namespace tw
