#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsEditorDestination.h"

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/ImageFilterViewController.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/VideoFilterViewController.h"
#include "UI/DuoEditorSideBar.h"
#include "UI/ObserveOnEventLoop.h"
#include "UI/TabBarHider.h"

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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    isVideo_ = std::holds_alternative<Path::videoFilterState>(initial);
    if (isVideo_) buildVideo(initial);
    else buildImage(initial);
    layout->addWidget(editor_, 1);
    layout->addWidget(sideBar_);
    // Hides the tab bar for as long as the editor is on screen.
    new TabBarHider(this, traits_, scheduler_);
    observe();
}

ProjectsEditorDestination::~ProjectsEditorDestination() = default;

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
    refreshAlert();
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
