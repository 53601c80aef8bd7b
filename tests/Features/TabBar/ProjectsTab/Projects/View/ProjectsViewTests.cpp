/*
 * Drives the real projects screen as a widget and checks what it shows for a given state and which
 * actions it sends back. ViewHarness puts the screen over a store whose reducer records the
 * actions and applies little more than bindings, so a test sets a state field, lets the queues
 * settle and then looks at the widgets or at the recorded actions. Because most actions change
 * nothing in the state, an effect on screen after a click comes from the view itself or from a
 * binding it sent. Editors are the exception: opening one and going back run the feature's own
 * reducer step.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsView.h"

#include "../../PanelView/Domain/State/PanelTestSupport.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportView.h"
#include "Features/TabBar/ProjectsTab/Export/View/ExportView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/ImageFilterViewController.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsBatchRules.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducer.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridView.h"
#include "Features/TabBar/ProjectsTab/Projects/View/ImportBannerView.h"
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsAlertTexts.h"
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsEditorDestination.h"
#include "KitApplication.h"
#include "KitClock.h"
#include "Platform/Architecture/ManualExecutor.h"
#include "Platform/Foundation/Localizer.h"
#include "Support/TemporaryDirectory.h"
#include "UI/BatchExportMenu.h"
#include "UI/DuoEditorSideBar.h"
#include "UI/LoadingView.h"
#include "UI/NavigationTitle.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace pa = ProjectsActions;
using State = ProjectsReducerState;
using Action = ProjectsReducerAction;
using Names = std::vector<std::string>;
using test::PanelTestLoader;
using test::solidImage;

// The paths are only labels, as no file is created for them. Tests that select several projects
// count on two calls giving two different IDs.
ProjectData photo() { return ProjectData::make(ProjectType::image("/nowhere/p.jpg")); }
ProjectData clip() { return ProjectData::make(ProjectType::video("/nowhere/c.mov")); }

// An editor's binding on the stack is applied in place, as the editor would.
void applyEditorBinding(State& s, const pa::path& path) {
    // A path action can hold something other than an element's action, and the element can send
    // something other than a binding. Each step narrows the type, and whatever doesn't match
    // leaves the state as it was.
    const auto* element = tw::get_if<StackElementAction<ProjectsPath::Action>>(&path.action);
    if (!element) return;
    const auto* image = tw::get_if<ProjectsPath::imageFilterAction>(&element->action);
    const auto* binding = image ? tw::get_if<image_action::binding>(&image->action) : nullptr;
    if (!binding) return;
    s.modify(State::pathKey, [&](State::Stack& stack) {
        // The lookup gives null when the element is no longer on the stack, and the binding is
        // then dropped.
        if (auto* editor = stack.find(element->id))
            binding->apply(tw::get<ProjectsPath::imageFilterState>(*editor).state);
    });
}

// True only for popToBack from a photo editor. A null from one step carries through to the next,
// so other path actions come out as false.
bool leavesEditor(const pa::path& path) {
    const auto* element = tw::get_if<StackElementAction<ProjectsPath::Action>>(&path.action);
    const auto* image = element ? tw::get_if<ProjectsPath::imageFilterAction>(&element->action) : nullptr;
    return image && tw::holds_alternative<image_action::popToBack>(image->action);
}

// A projects screen over a store whose reducer keeps every action and applies
// only bindings, plus the feature's own step for opening the photo editor: the
// test moves the state by binding fields and sees what the screen sends.
struct ViewHarness {
    // Members are built in this order and destroyed in reverse. `home` has to come before
    // `defaults`, whose file lies inside it, and `store` before `view`, which is built on a
    // reference to the store.
    test::TemporaryDirectory home{"tintwell-projects-view"};
    UserDefaults defaults{home / "defaults.json"};
    PanelTestLoader loader;
    test::KitClock clock;
    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();
    // Shared with the reducer's closure, which holds its own pointer to the same list. Tests must
    // therefore clear the list in place; assigning a new one here would cut the recorder off.
    std::shared_ptr<std::vector<Action>> sent = std::make_shared<std::vector<Action>>();
    std::vector<ProjectsPhotoPickerRequest> pickerRequests;
    // The completion of the latest picker request. A test calls it to play the user's choice, and
    // nothing is picked until then.
    std::function<void(std::vector<PhotosPickerItem>)> pickerDone;
    std::optional<Store<State, Action>> store;
    std::unique_ptr<ProjectsView> view;

    explicit ViewHarness(PlatformTraits traits = PlatformTraits::desktop(), QSize size = {600, 800}) {
        test::kitApplication();
        Reducer<State, Action> recording([sent = sent](State& s, const Action& a) {
            // Recorded before anything is applied, so the list keeps the order in which the
            // actions reached the reducer.
            sent->push_back(a);
            if (auto* binding = tw::get_if<BindingAction<State>>(&a)) binding->apply(s);
            // This step puts the editor's element on the path, which makes the screen push a page.
            // Its return value is dropped, so the state changes without any follow-up work being
            // started from here.
            if (tw::holds_alternative<pa::navigateToImageFilter>(a)) (void)ProjectsReducer::reduceCore(s, a);
            if (const auto* path = tw::get_if<pa::path>(&a)) {
                applyEditorBinding(s, *path);
                // The feature pops an editor that asks to go back.
                if (leavesEditor(*path)) (void)ProjectsReducer::reduceCore(s, a);
            }
            return Effect<Action>::none();
        });
        // With the manual executor, work handed to it waits until settle() runs it, which keeps
        // the order of events under the test's control.
        store.emplace(State(defaults, loader.loader()), std::move(recording), StoreOptions{.executor = main});
        ProjectsView::Options options;
        options.scheduler = clock.scheduler;
        options.traits = traits;
        options.photoPicker = [this](QWidget*, const ProjectsPhotoPickerRequest& request, auto done) {
            pickerRequests.push_back(request);
            pickerDone = std::move(done);
        };
        view = std::make_unique<ProjectsView>(*store, nullptr, options);
        view->resize(size);
        view->show();
        settle();
        // Showing the screen sends actions of its own, such as onAppear. They are dropped so that
        // a test starts with an empty list.
        sent->clear();
    }

    const State& state() const { return store->state(); }

    template <class Key>
    void set(Key key, typename Key::Value value) {
        // The list is cleared after settling, so neither the binding nor what the screen sends in
        // reply remains. Tests that want to see those actions send the binding to the store
        // directly.
        store->send(Action{BindingAction<State>::set(key, std::move(value))});
        settle();
        sent->clear();
    }

    void settle() {
        // Tasks on the executor can leave work for the flush, and the flush can leave work for the
        // executor. One pass over both could stop halfway through such a chain, so they take turns
        // three times.
        for (int i = 0; i < 3; ++i) {
            main->runUntilIdle();
            test::KitClock::flush();
        }
    }

    Names sentNames() {
        // Settles first so that actions still on their way are included. The list isn't cleared,
        // so a second call repeats the earlier names until the test clears it.
        settle();
        Names names;
        for (const Action& a : *sent) names.emplace_back(caseNameOf(a));
        return names;
    }

    ProjectsAlertDialog* alert(ProjectsView::Alert kind) const { return view->alert(kind); }

    void click(QAbstractButton* button) {
        // A failed assertion here leaves only this helper. The test is marked as failed, but its
        // body carries on after the call.
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
};

// Expected wording is looked up by key, so rewording a string doesn't break these tests.
std::string text(std::string_view key) { return localized(key); }

TEST(ProjectsView, PushesTheEditorOfEachPathElementAndPopsBack) {
    ViewHarness h;
    h.store->send(Action{pa::navigateToImageFilter{BitmapImage{solidImage(32, 24)}, photo()}});
    h.settle();
    ASSERT_EQ(h.view->pushedEditorCount(), 1u);
    ProjectsEditorDestination* editor = h.view->topEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->isVideo());
    EXPECT_NE(dynamic_cast<ImageFilterViewController*>(editor->editor()), nullptr);
    EXPECT_EQ(h.view->navigationStack()->currentWidget(), editor);

    // The side bar's export goes to this element's editor.
    h.sent->clear();
    ASSERT_NE(editor->sideBar()->exportButton(), nullptr);
    EXPECT_FALSE(editor->sideBar()->undoButton()->isEnabled());
    h.click(editor->sideBar()->exportButton());
    ASSERT_FALSE(h.sent->empty());
    // The last action is the one examined, as the click is not required to send only one.
    const auto* path = tw::get_if<pa::path>(&h.sent->back());
    ASSERT_NE(path, nullptr);
    const auto* element = tw::get_if<StackElementAction<ProjectsPath::Action>>(&path->action);
    ASSERT_NE(element, nullptr);
    // The ID ties the action to the stack element, which is how the feature knows which editor
    // asked for the export.
    EXPECT_EQ(element->id, h.state().path().ids().front());
    const auto* image = tw::get_if<ProjectsPath::imageFilterAction>(&element->action);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(tw::holds_alternative<image_action::saveButtonTapped>(image->action));

    // Popping shows the list again, which appears anew.
    h.sent->clear();
    // Sent directly because `set` would clear the very actions that the next check reads.
    h.store->send(Action{BindingAction<State>::set(State::pathKey, State::Stack{})});
    // The editor reports that it went off screen before the list appears again.
    EXPECT_EQ(h.sentNames(), (Names{"binding", "path", "onAppear"}));
    // Index 1 is the "path" entry of the list just compared, sent by the editor that left the
    // stack.
    const auto* gone = tw::get_if<StackElementAction<ProjectsPath::Action>>(&tw::get<pa::path>((*h.sent)[1]).action);
    ASSERT_NE(gone, nullptr);
    EXPECT_TRUE(tw::holds_alternative<image_action::onDisappear>(
        tw::get<ProjectsPath::imageFilterAction>(gone->action).action));
    EXPECT_EQ(h.view->pushedEditorCount(), 0u);
    EXPECT_EQ(h.view->topEditor(), nullptr);
    // The popped page may already be deleted, so the pointer is compared by address and not
    // followed.
    EXPECT_NE(h.view->navigationStack()->currentWidget(), editor);
}

TEST(ProjectsView, ShowsThePushedEditorsAlertAndDismissesItOnClose) {
    ViewHarness h;
    h.store->send(Action{pa::navigateToImageFilter{BitmapImage{solidImage(32, 24)}, photo()}});
    h.settle();
    const auto id = h.state().path().ids().front();
    const ImageAlert alert{"Unavailable", "Try again", {{"OK", ImageAlert::Role::cancel}}};
    // The alert lives in the editor's state, not in the screen's. The binding is therefore wrapped
    // in a path action with the element's ID, and applyEditorBinding writes it into that editor.
    h.store->send(Action{pa::path{StackElementAction<ProjectsPath::Action>{
        id, ProjectsPath::imageFilterAction{image_action::binding::set(ImageReducer::State::alertKey,
                                                                        ImageReducer::State::Alert(alert))}}}});
    h.settle();
    ProjectsAlertDialog* dialog = h.view->topEditor()->alert();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleText(), "Unavailable");
    EXPECT_EQ(dialog->messageText(), "Try again");
    h.sent->clear();
    h.click(dialog->button("OK"));
    // One click must give one action. The button carries no action of its own, so what arrives is
    // a plain Dismiss, wrapped first as the editor's alert action and then as a path action.
    ASSERT_EQ(h.sent->size(), 1u);
    const auto& element = tw::get<StackElementAction<ProjectsPath::Action>>(tw::get<pa::path>(h.sent->front()).action);
    const auto& editorAction = tw::get<ProjectsPath::imageFilterAction>(element.action).action;
    ASSERT_TRUE(tw::holds_alternative<image_action::alert>(editorAction));
    EXPECT_TRUE(tw::holds_alternative<Dismiss>(tw::get<image_action::alert>(editorAction).action));
}

// The visible buttons inside `root` whose accessible name is the text of `key`.
std::vector<QAbstractButton*> buttonsNamed(const QWidget* root, std::string_view key) {
    std::vector<QAbstractButton*> found;
    // The search covers all descendants, so buttons drawn by the editor inside the page are found
    // too. isVisibleTo asks whether something between the button and `root` hides it, which leaves
    // out the state of the window around them.
    for (auto* button : root->findChildren<QAbstractButton*>())
        if (button->accessibleName() == QString::fromStdString(text(key)) && button->isVisibleTo(root))
            found.push_back(button);
    return found;
}

// The editor actions the screen sent, by case name.
Names editorActionsSent(const std::vector<Action>& sent) {
    Names names;
    // Actions that don't come from a photo editor are skipped. For example, a screen binding
    // followed by an editor's popToBack gives just "popToBack".
    for (const Action& a : sent) {
        const auto* path = tw::get_if<pa::path>(&a);
        const auto* element = path ? tw::get_if<StackElementAction<ProjectsPath::Action>>(&path->action) : nullptr;
        const auto* image = element ? tw::get_if<ProjectsPath::imageFilterAction>(&element->action) : nullptr;
        if (image) names.emplace_back(caseNameOf(image->action));
    }
    return names;
}

// The back button, Escape and Alt+Left each send the editor's popToBack once,
// the feature pops it and the list is shown again.
TEST(ProjectsView, TheEditorIsLeftByItsBackButtonOrTheKeyboard) {
    // `leave` performs one way of going back. It gets the harness as well, since the mouse case
    // clicks through it.
    struct Case {
        const char* name;
        std::function<void(ViewHarness&, ProjectsEditorDestination&)> leave;
    };
    const std::vector<Case> cases{
        {"back button",
         [](ViewHarness& h, ProjectsEditorDestination& page) {
             const auto back = buttonsNamed(&page, "common.back");
             ASSERT_EQ(back.size(), 1u);
             EXPECT_EQ(back.front(), page.backButton());
             h.click(back.front());
         }},
        {"Escape", [](ViewHarness&, ProjectsEditorDestination& page) { QTest::keyClick(&page, Qt::Key_Escape); }},
        {"Alt+Left",
         [](ViewHarness&, ProjectsEditorDestination& page) {
             // Qt matches window shortcuts only while the window is active, so the window is
             // activated and the page focused before the keys are sent.
             page.window()->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(page.window()));
             page.setFocus();
             QTest::keyClick(&page, Qt::Key_Left, Qt::AltModifier);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case pops its editor, so each needs a new screen with a new editor.
        ViewHarness h;
        h.store->send(Action{pa::navigateToImageFilter{BitmapImage{solidImage(32, 24)}, photo()}});
        h.settle();
        ProjectsEditorDestination* page = h.view->topEditor();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->navigationBar(), nullptr);
        h.sent->clear();
        c.leave(h, *page);
        h.settle();
        const Names editorActions = editorActionsSent(*h.sent);
        // The editor also reports onDisappear on its way out, so popToBack is counted by itself.
        // Two of them would mean that one gesture was handled twice.
        EXPECT_EQ(std::ranges::count(editorActions, "popToBack"), 1);
        EXPECT_TRUE(h.state().path().empty());
        EXPECT_EQ(h.view->pushedEditorCount(), 0u);
        // Index 0 of the stack is the list, and editors are pushed above it.
        EXPECT_EQ(h.view->navigationStack()->currentWidget(), h.view->navigationStack()->widget(0));
    }
}

// Escape under the export cover belongs to the export screen, not to the editor below it.
TEST(ProjectsView, EscapeLeavesNoEditorThatACoverHides) {
    ViewHarness h;
    h.store->send(Action{pa::navigateToImageFilter{BitmapImage{solidImage(32, 24)}, photo()}});
    h.settle();
    // The flag alone opens the cover, even though no export state is set and the cover has no
    // screen inside.
    h.set(State::exportShownKey, true);
    ASSERT_TRUE(h.view->exportCover()->isVisible());
    // The key is sent straight to the covered page, so the page itself has to ignore it; keyboard
    // focus elsewhere isn't what holds it back.
    QTest::keyClick(h.view->topEditor(), Qt::Key_Escape);
    EXPECT_TRUE(editorActionsSent(*h.sent).empty());
    EXPECT_EQ(h.view->pushedEditorCount(), 1u);
}

BatchSession twoPhotoBatch(const ProjectData& shown) {
    // `shown` must be the project whose editor is open, since it becomes the current member. The
    // count of 2 matches the two projects and ends up in the menu titles.
    BatchSession session;
    session.projects = IdentifiedArray<ProjectData>(std::vector<ProjectData>{shown, photo()});
    session.currentID = shown.id;
    session.itemNoun = "photo";
    session.memberCount = 2;
    return session;
}

// One export control in each look: the side bar's where the editor has the
// bottom bar, the navigation bar's otherwise. A click on it starts exactly one
// export; while a batch is edited it offers "export all" and "export this" instead.
TEST(ProjectsView, TheEditorsExportStartsOneExportOrOffersTheBatchMenu) {
    const PlatformTraits bottomBar = PlatformTraits::desktop();
    PlatformTraits topBar = PlatformTraits::desktop();
    topBar.edgeToolbarLayout = false;
    // The two sets of traits differ only in edgeToolbarLayout, so a difference in where the button
    // sits comes from that flag.
    for (const PlatformTraits& traits : {bottomBar, topBar}) {
        SCOPED_TRACE(traits.edgeToolbarLayout ? "bottom bar" : "navigation bar");
        ViewHarness h(traits);
        const ProjectData shown = photo();
        h.store->send(Action{pa::navigateToImageFilter{BitmapImage{solidImage(32, 24)}, shown}});
        h.settle();
        ProjectsEditorDestination* page = h.view->topEditor();
        auto exports = buttonsNamed(page, "export.options.button.export");
        // Exactly one match shows that the side bar and the navigation bar don't both offer an
        // export at the same time.
        ASSERT_EQ(exports.size(), 1u);
        EXPECT_EQ(exports.front(), traits.edgeToolbarLayout ? page->sideBar()->exportButton() : page->saveButton());
        h.sent->clear();
        h.click(exports.front());
        EXPECT_EQ(editorActionsSent(*h.sent), (Names{"saveButtonTapped"}));

        const auto id = h.state().path().ids().front();
        // Putting a batch session into the open editor's state is enough to turn the plain button
        // into one with a menu. The page stays the same throughout.
        h.store->send(Action{pa::path{StackElementAction<ProjectsPath::Action>{
            id, ProjectsPath::imageFilterAction{image_action::binding::set(ImageReducer::State::batchSessionKey,
                                                                            twoPhotoBatch(shown))}}}});
        h.settle();
        // Searched for again, because the button found before the batch session need not be the
        // one that is now visible.
        exports = buttonsNamed(page, "export.options.button.export");
        ASSERT_EQ(exports.size(), 1u);
        auto* menu = exports.front()->findChild<QMenu*>();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 2);
        // Used only to work out the two titles, which is why both handlers are empty.
        BatchExportMenu titles{.count = 2, .itemNoun = "photo", .exportAll = {}, .exportThis = {}};
        EXPECT_EQ(menu->actions()[0]->text().toStdString(), titles.exportAllTitle());
        EXPECT_EQ(menu->actions()[1]->text().toStdString(), titles.exportThisTitle());
        // The click only opens the menu; each entry sends its one action.
        h.sent->clear();
        h.click(exports.front());
        EXPECT_TRUE(editorActionsSent(*h.sent).empty());
        // Closed before the entries are triggered, so the two actions checked below come from the
        // entries alone.
        menu->close();
        menu->actions()[0]->trigger();
        menu->actions()[1]->trigger();
        h.settle();
        // "Export all" sends the same action as the plain button did outside a batch. Only the
        // entry for the single item has an action of its own.
        EXPECT_EQ(editorActionsSent(*h.sent), (Names{"saveButtonTapped", "exportThisClip"}));
    }
}

// With the older look the editor draws its own back and export buttons; the page adds no bar.
TEST(ProjectsView, TheOlderLookLeavesBackAndExportToTheEditor) {
    ViewHarness h(PlatformTraits::classicPhone(), {390, 844});
    h.store->send(Action{pa::navigateToImageFilter{BitmapImage{solidImage(32, 24)}, photo()}});
    h.settle();
    ProjectsEditorDestination* page = h.view->topEditor();
    // Without a bar on the page, the single export button counted below must be the one inside the
    // editor.
    EXPECT_EQ(page->navigationBar(), nullptr);
    auto* editor = dynamic_cast<ImageFilterViewController*>(page->editor());
    ASSERT_NE(editor, nullptr);
    EXPECT_NE(editor->backButton(), nullptr);
    EXPECT_EQ(buttonsNamed(page, "export.options.button.export").size(), 1u);
}

TEST(ProjectsView, ContentShowsTheLoaderTheGridOrTheEmptyState) {
    ViewHarness h;
    // The state starts without projects and without loading, which leaves the empty page.
    EXPECT_EQ(h.view->contentArea()->currentWidget(), h.view->emptyPage());
    h.set(State::projectsKey, {photo(), clip()});
    EXPECT_EQ(h.view->contentArea()->currentWidget(), h.view->gridPage());
    EXPECT_EQ(h.view->grid()->cells().size(), 2u);
    // A compact window has three columns, a window regular both ways four.
    EXPECT_EQ(h.view->grid()->columnCount(), 3);
    // The harness opens at 600 by 800, which counts as compact. At 900 by 800 both directions are
    // regular and a fourth column fits; at 900 by 400 the height is compact and it drops back to
    // three.
    h.view->resize(900, 800);
    h.settle();
    EXPECT_EQ(h.view->grid()->columnCount(), 4);
    h.view->resize(900, 400);
    h.settle();
    EXPECT_EQ(h.view->grid()->columnCount(), 3);
    // The two projects are still in the state, so this also shows that loading takes precedence
    // over the grid.
    h.set(State::isLoadingKey, true);
    EXPECT_EQ(h.view->contentArea()->currentWidget(), h.view->busyPage());
    EXPECT_TRUE(h.view->loadingView()->isVisible());
    EXPECT_TRUE(h.view->newProjectButton()->isVisible()) << "the bar item stays usable during an import";
}

TEST(ProjectsView, TheFloatingNewProjectButtonStepsAsideDuringAnImport) {
    ViewHarness h(PlatformTraits::classicPhone());
    EXPECT_TRUE(h.view->newProjectButton()->isVisible());
    h.set(State::isLoadingKey, true);
    EXPECT_FALSE(h.view->newProjectButton()->isVisible());
    h.set(State::isLoadingKey, false);
    EXPECT_TRUE(h.view->newProjectButton()->isVisible());
    // QWIDGETSIZE_MAX is Qt's value for no maximum, so the button may fill a compact window. Once
    // both directions are regular its width is capped at 360.
    EXPECT_EQ(h.view->newProjectButton()->maximumWidth(), QWIDGETSIZE_MAX);
    h.view->resize(900, 800);
    h.settle();
    EXPECT_EQ(h.view->newProjectButton()->maximumWidth(), 360);
}

TEST(ProjectsView, AFoldSplitsTheGridIntoTwoPanes) {
    ViewHarness h(PlatformTraits::desktop(), {860, 700});
    h.set(State::projectsKey, {photo()});
    // Same numbers as in the layout tests: a fold from 420 to 440 in a width of 860 leaves panes
    // from 20 to 420 and from 440 to 840.
    h.view->setFoldSpan(ProjectsScreenLayout::Span{420, 440});
    const auto panes = h.view->foldLayout();
    ASSERT_TRUE(panes.has_value());
    EXPECT_EQ(panes->left, (ProjectsScreenLayout::Span{20, 420}));
    EXPECT_EQ(h.view->grid()->columnCount(), 4);
    // The title keeps to the left pane.
    const QRectF title = h.view->navigationTitle()->titleRect(860);
    EXPECT_GE(title.left(), 20);
    EXPECT_LE(title.right(), 420);
    h.view->setFoldSpan(std::nullopt);
    EXPECT_FALSE(h.view->foldLayout().has_value());
    // The column count stays at four, now because 860 by 700 is regular both ways. The count alone
    // wouldn't show that the fold is gone, hence the checks around it.
    EXPECT_EQ(h.view->grid()->columnCount(), 4);
    EXPECT_TRUE(h.view->bothSizeClassesRegular());
}

TEST(ProjectsView, CoversFollowTheirStates) {
    ViewHarness h;
    // Export: driven by the flag; the screen inside exists only with the state.
    h.set(State::exportStateKey, ExportState::photo(BitmapImage{solidImage(16, 12)}, CurrentBaseLog::regular,
                                                    h.home / "source.jpg", h.defaults));
    // Having the state is not enough to open the cover; the flag decides that.
    EXPECT_FALSE(h.view->exportCover()->isVisible());
    h.set(State::exportShownKey, true);
    EXPECT_TRUE(h.view->exportCover()->isVisible());
    ASSERT_NE(h.view->exportView(), nullptr);
    // The reverse case: the flag is still on, so the cover stays up, but the screen inside goes
    // away with its state.
    h.set(State::exportStateKey, std::nullopt);
    EXPECT_TRUE(h.view->exportCover()->isVisible());
    EXPECT_EQ(h.view->exportView(), nullptr);
    h.set(State::exportShownKey, false);
    EXPECT_FALSE(h.view->exportCover()->isVisible());

    // From here on there is no separate flag. The optional state alone decides whether the screen
    // is there.
    h.set(State::whatIsNewKey, State::WhatIsNew(WhatIsNewReducer::State{}));
    EXPECT_TRUE(h.view->whatsNew() != nullptr);
    h.set(State::whatIsNewKey, State::WhatIsNew{});
    EXPECT_EQ(h.view->whatsNew(), nullptr);

    h.set(State::galleryAccessKey, State::GalleryAccess(GalleryPermissionReducer::State(h.defaults)));
    EXPECT_NE(h.view->galleryPermission(), nullptr);
    h.set(State::galleryAccessKey, State::GalleryAccess{});
    EXPECT_EQ(h.view->galleryPermission(), nullptr);

    h.set(State::batchExportKey, State::BatchExport(BatchExportState("Batch", {photo(), photo()})));
    EXPECT_TRUE(h.view->batchExportCover()->isVisible());
    EXPECT_NE(h.view->batchExportCover()->findChild<BatchExportView*>(), nullptr);
    h.set(State::batchExportKey, State::BatchExport{});
    EXPECT_FALSE(h.view->batchExportCover()->isVisible());
}

TEST(ProjectsView, ChildScreensSendThroughTheirPresentations) {
    ViewHarness h;
    // The state goes in first and its actions are cleared by `set`. The flag is then sent
    // directly, because the actions that follow from it are what the test reads.
    h.set(State::exportStateKey, ExportState::photo(BitmapImage{solidImage(16, 12)}, CurrentBaseLog::regular,
                                                    h.home / "source.jpg", h.defaults));
    h.store->send(Action{BindingAction<State>::set(State::exportShownKey, true)});
    const auto names = h.sentNames();
    ASSERT_NE(h.view->exportView(), nullptr);
    // What the export screen sends on appearing arrives wrapped in the feature's export case.
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "binding");
    EXPECT_EQ(names[1], "export");
}

using Alert = ProjectsView::Alert;

// `raise` sets the state that brings the alert up, `button` is the visible label to click, and
// `sends` is the complete list of actions expected in order.
struct AlertCase {
    const char* name;
    std::function<void(ViewHarness&)> raise;
    Alert kind;
    std::string title;
    std::string button;
    Names sends;
};

TEST(ProjectsView, EachAlertShowsItsTextsAndSendsItsButtonsActions) {
    const UUID batchID = UUID::random();
    PendingOriginalVideoImport original;
    original.fileSize = 1024;
    // In the first three cases the button's own action is followed by a dismissal, so a button
    // that itself dismisses gives the same name twice. The other alerts send a single action.
    const std::vector<AlertCase> cases{
        {"iCloud original, download",
         [&](ViewHarness& h) { h.set(State::pendingOriginalVideoImportKey, original); }, Alert::iCloudOriginal,
         text("projects.icloud_original.title"), text("projects.icloud_original.download"),
         {"downloadOriginalVideoTapped", "dismissOriginalVideoPrompt"}},
        {"iCloud original, cancel",
         [&](ViewHarness& h) { h.set(State::pendingOriginalVideoImportKey, original); }, Alert::iCloudOriginal,
         text("projects.icloud_original.title"), text("common.cancel"),
         {"dismissOriginalVideoPrompt", "dismissOriginalVideoPrompt"}},
        {"import failure", [](ViewHarness& h) { h.set(State::importFailureMessageKey, std::string("Broken")); },
         Alert::importFailure, text("projects.import_failed.title"), text("projects.import_failed.ok"),
         {"dismissImportFailure", "dismissImportFailure"}},
        {"iCloud batch, skip",
         [&](ViewHarness& h) { h.set(State::pendingICloudBatchImportKey, PendingICloudBatchImport{{original}, false}); },
         Alert::iCloudBatch, ProjectsAlertTexts::iCloudBatchTitle(PendingICloudBatchImport{{original}, false}),
         text("projects.icloud_batch.skip"), {"batchImportICloudAnswered"}},
        {"batch notice", [](ViewHarness& h) { h.set(State::batchNoticeKey, BatchNotice{"Can't", "Because"}); },
         Alert::batchNotice, "Can't", text("projects.batch.ok"), {"batchNoticeDismissed"}},
        {"import summary", [](ViewHarness& h) { h.set(State::importFailureAlertKey, ImportFailures{.outOfSpace = 2}); },
         Alert::importSummary, ProjectsAlertTexts::importSummaryTitle(ImportFailures{.outOfSpace = 2}),
         text("projects.import_failed.ok"), {"importFailureAlertDismissed"}},
        {"batch sync",
         [&](ViewHarness& h) { h.set(State::batchSyncConfirmationKey, BatchSyncConfirmation{batchID, clip(), 3}); },
         Alert::batchSync, ProjectsAlertTexts::batchSyncTitle(BatchSyncConfirmation{batchID, clip(), 3}),
         text("projects.batch_sync.apply"), {"batchSyncConfirmed"}},
        {"rename", [&](ViewHarness& h) { h.set(State::renamingBatchIDKey, batchID); }, Alert::rename,
         text("projects.batch_rename.title"), text("projects.batch_rename.save"), {"renameBatchConfirmed"}},
        {"ungroup", [&](ViewHarness& h) { h.set(State::pendingUngroupBatchIDKey, batchID); }, Alert::ungroup,
         text("projects.batch_ungroup.title"), text("projects.batch_ungroup.ungroup"), {"ungroupBatchConfirmed"}},
        {"ungroup, cancel", [&](ViewHarness& h) { h.set(State::pendingUngroupBatchIDKey, batchID); }, Alert::ungroup,
         text("projects.batch_ungroup.title"), text("common.cancel"), {"ungroupBatchCancelled"}},
        {"batch delete",
         [&](ViewHarness& h) {
             // The count is in place before the ID, so the alert can choose its title from it. A
             // count of 1 gives the wording for a single clip.
             h.set(State::pendingBatchDeletionCountKey, 1);
             h.set(State::pendingBatchDeletionIDKey, batchID);
         },
         Alert::batchDelete, text("projects.batch_delete.title_clip"), text("projects.menu.delete"),
         {"deleteBatchConfirmed"}},
    };
    for (const auto& c : cases) {
        // The recorder doesn't act on the button's action, so the state behind the alert would
        // still be set. A new harness keeps one case from leaking into the next.
        ViewHarness h;
        c.raise(h);
        ProjectsAlertDialog* dialog = h.alert(c.kind);
        ASSERT_NE(dialog, nullptr) << c.name;
        EXPECT_EQ(dialog->titleText().toStdString(), c.title) << c.name;
        h.click(dialog->button(c.button));
        EXPECT_EQ(h.sentNames(), c.sends) << c.name;
    }
}

TEST(ProjectsView, AlertsCloseWhenTheFeatureClearsThemAndTheBatchDialogAnswersOnce) {
    ViewHarness h;
    PendingOriginalVideoImport original;
    // The second field is what selects the message for a cellular connection, which is checked
    // below.
    h.set(State::pendingICloudBatchImportKey, PendingICloudBatchImport{{original, original}, true});
    ProjectsAlertDialog* dialog = h.alert(Alert::iCloudBatch);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isConfirmationDialog());
    EXPECT_EQ(dialog->messageText().toStdString(), text("projects.icloud_batch.message_cellular"));
    h.click(dialog->button(text("projects.icloud_batch.download_originals")));
    // Closing the dialog after the click must not add a second answer, so exactly one action is
    // allowed.
    ASSERT_EQ(h.sent->size(), 1u);
    const auto* answer = tw::get_if<pa::batchImportICloudAnswered>(&h.sent->front());
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->downloadsOriginals, true);

    h.set(State::batchNoticeKey, BatchNotice{"Title", "Message"});
    ASSERT_NE(h.alert(Alert::batchNotice), nullptr);
    EXPECT_EQ(h.alert(Alert::batchNotice)->messageText(), "Message");
    // Clearing the state takes the dialog down without a click, the way the feature itself would
    // close it.
    h.set(State::batchNoticeKey, std::nullopt);
    EXPECT_EQ(h.alert(Alert::batchNotice), nullptr);
    EXPECT_TRUE(h.sentNames().empty());
}

TEST(ProjectsView, RenameFieldEditsTheDraftThroughBindings) {
    ViewHarness h;
    // The draft is set before the alert is raised, so the field opens with "Trip" already in it.
    h.set(State::batchNameDraftKey, std::string("Trip"));
    h.set(State::renamingBatchIDKey, UUID::random());
    ProjectsAlertDialog* dialog = h.alert(Alert::rename);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->textField(), nullptr);
    EXPECT_EQ(dialog->textField()->text(), "Trip");
    EXPECT_EQ(dialog->textField()->placeholderText().toStdString(), text("projects.batch_rename.placeholder"));
    // Typed at the end of the text, so "Trip" becomes "Trips". The harness applies bindings, so
    // finding the new text in the state shows that the field wrote it back.
    QTest::keyClick(dialog->textField(), Qt::Key_S);
    h.settle();
    EXPECT_EQ(h.state().batchNameDraft(), "Trips");
}

TEST(ProjectsView, SelectionModeSwapsTheBottomForTheActionBar) {
    ViewHarness h;
    const std::vector<ProjectData> projects{photo(), photo(), photo()};
    h.set(State::projectsKey, projects);
    h.set(State::isSelectingKey, true);
    // Selection mode alone hides the new project button, but the action bar waits until something
    // is selected.
    EXPECT_FALSE(h.view->selectionBar()->isVisible());
    EXPECT_FALSE(h.view->newProjectButton()->isVisible());
    ASSERT_NE(h.view->toolbar().cancelButton(), nullptr);
    EXPECT_EQ(h.view->toolbar().selectAllButton()->text().toStdString(), text("projects.menu.select_all"));

    // A single project can be acted on but can't form a batch, so the bar appears without its
    // batch button.
    h.set(State::selectedProjectIDsKey, {projects[0].id});
    EXPECT_TRUE(h.view->selectionBar()->isVisible());
    EXPECT_FALSE(h.view->selectionBar()->makeBatchButton()->isVisible());

    h.set(State::selectedProjectIDsKey, {projects[0].id, projects[1].id});
    EXPECT_TRUE(h.view->selectionBar()->makeBatchButton()->isVisible());
    EXPECT_EQ(h.view->selectionBar()->makeBatchButton()->titleOpacity(), 1.0);
    EXPECT_EQ(h.view->selectionBar()->makeBatchButton()->text().toStdString(), text("projects.make_batch.button"));

    // Exactly an existing batch: nothing to make; one more project: a merge.
    h.set(State::batchesKey, {BatchGroup{.id = UUID::random(), .memberIDs = {projects[0].id, projects[1].id}}});
    EXPECT_FALSE(h.view->selectionBar()->makeBatchButton()->isVisible());
    h.set(State::selectedProjectIDsKey, {projects[0].id, projects[1].id, projects[2].id});
    EXPECT_TRUE(h.view->selectionBar()->makeBatchButton()->isVisible());
    EXPECT_EQ(h.view->selectionBar()->makeBatchButton()->text().toStdString(), text("projects.make_batch.merge"));
    // The label changes because all three projects are now selected; with none selected it offered
    // to select all.
    EXPECT_EQ(h.view->toolbar().selectAllButton()->text().toStdString(), text("projects.menu.deselect_all"));

    // These actions are recorded without changing the state, so selection mode stays on and the
    // three controls can be clicked one after another.
    h.click(h.view->selectionBar()->makeBatchButton());
    h.click(h.view->toolbar().selectAllButton());
    h.click(h.view->toolbar().cancelButton());
    EXPECT_EQ(h.sentNames(), (Names{"makeBatchTapped", "selectAllTapped", "cancelSelectionTapped"}));
}

TEST(ProjectsView, AnInvalidSelectionDimsMakeBatchWithTheReason) {
    ViewHarness h;
    // A photo and a clip can't share a batch. Two projects are selected, so the button is shown,
    // but it is dimmed instead of hidden.
    h.set(State::projectsKey, {photo(), clip()});
    h.set(State::isSelectingKey, true);
    h.set(State::selectedProjectIDsKey, {h.state().projects()[0].id, h.state().projects()[1].id});
    auto* button = h.view->selectionBar()->makeBatchButton();
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->titleOpacity(), ProjectsSelectionBar::dimmedOpacity);
    // The rule's own message is expected as the description. Should the rule accept this
    // selection, "none" stands in and the comparison fails.
    EXPECT_EQ(button->accessibleDescription().toStdString(), validateMakeBatch(h.state()).value_or("none"));
}

TEST(ProjectsView, DeleteAsksFirstAndCancelSendsNothing) {
    ViewHarness h;
    const std::vector<ProjectData> projects{photo(), photo()};
    h.set(State::projectsKey, projects);
    h.set(State::isSelectingKey, true);
    h.set(State::selectedProjectIDsKey, {projects[0].id, projects[1].id});
    h.click(h.view->selectionBar()->deleteButton());
    // The question is kept by the view and not by the store, which is why opening and cancelling
    // it leaves no trace in the actions.
    EXPECT_TRUE(h.view->showsDeleteConfirmation());
    ProjectsAlertDialog* dialog = h.alert(Alert::deleteSelected);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleText().toStdString(), ProjectsAlertTexts::deleteSelectedTitle(2));
    h.click(dialog->button(text("common.cancel")));
    EXPECT_FALSE(h.view->showsDeleteConfirmation());
    EXPECT_TRUE(h.sentNames().empty());

    h.click(h.view->selectionBar()->deleteButton());
    // Fetched again because the first dialog was closed by the cancel button.
    dialog = h.alert(Alert::deleteSelected);
    ASSERT_NE(dialog, nullptr);
    h.click(dialog->button(text("projects.menu.delete")));
    EXPECT_EQ(h.sentNames(), (Names{"deleteSelectedTapped"}));
}

TEST(ProjectsView, ImportBannerShowsTheFileAndStaysAfterATap) {
    ViewHarness h;
    EXPECT_FALSE(h.view->importBanner()->isVisible());
    h.set(State::importBannerKey, ImportBanner{photo(), "beach.jpg"});
    ASSERT_TRUE(h.view->importBanner()->isVisible());
    EXPECT_EQ(h.view->importBanner()->subtitleText().toStdString(),
              ProjectsAlertTexts::importBannerSubtitle("beach.jpg"));
    // The tap is recorded but not acted on, so a banner that is still visible afterwards shows
    // that the view doesn't hide it by itself. Only clearing the state does.
    h.click(h.view->importBanner());
    EXPECT_EQ(h.sentNames(), (Names{"importBannerTapped"}));
    EXPECT_TRUE(h.view->importBanner()->isVisible());
    h.set(State::importBannerKey, std::nullopt);
    EXPECT_FALSE(h.view->importBanner()->isVisible());
}

TEST(ProjectsView, PickersAskForTheRightLimitAndWriteBackTheirSelection) {
    ViewHarness h;
    // Set before the picker is presented, because the limit is worked out when the request is
    // made. Picking for a new batch allows 20 items.
    h.set(State::isPickingBatchKey, true);
    h.set(State::isPresentedPhotosPickerKey, true);
    ASSERT_EQ(h.pickerRequests.size(), 1u);
    EXPECT_EQ(h.pickerRequests[0].selectionLimit, 20);
    const PhotosPickerItem item{"id", PhotoMediaType::image, "/lib/a.jpg"};
    // Completing the request has to do two things through bindings: store the chosen items and
    // switch the presentation flag off.
    h.pickerDone({item});
    h.settle();
    EXPECT_EQ(h.state().pickerSelection(), std::vector<PhotosPickerItem>{item});
    EXPECT_FALSE(h.state().isPresentedPhotosPicker());

    const ProjectData member = clip();
    // One member leaves 20 - 1 = 19 places, and since that member is a clip the picker offers
    // videos. Projects, batch and group ID are all in the state before the picker is presented.
    const BatchGroup group{.id = UUID::random(), .memberIDs = {member.id}};
    h.set(State::projectsKey, {member});
    h.set(State::batchesKey, {group});
    h.set(State::addClipsGroupIDKey, group.id);
    h.set(State::isPresentedAddClipsPickerKey, true);
    ASSERT_EQ(h.pickerRequests.size(), 2u);
    EXPECT_EQ(h.pickerRequests[1].selectionLimit, 19);
    EXPECT_EQ(h.pickerRequests[1].filter, ProjectsScreenLayout::PickerFilter::videos);
    // An empty result stands for a picker closed without a choice. The flag must be cleared here
    // too, or the state would still say that the picker is open.
    h.pickerDone({});
    h.settle();
    EXPECT_TRUE(h.state().addClipsSelection().empty());
    EXPECT_FALSE(h.state().isPresentedAddClipsPicker());
}

} // namespace
} // namespace tw
