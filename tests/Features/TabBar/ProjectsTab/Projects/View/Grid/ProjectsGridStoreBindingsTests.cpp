/*
 * Checks the wiring between the grid's widgets and the projects store in both directions: intents
 * turn into actions, and state changes redraw the grid, the import loader and the file picker.
 * StoreHarness runs a real ProjectsStore whose reducer records actions in place of the feature's
 * logic. A test changes state with write(), acts on a widget, calls settle(), and then reads what
 * was sent. Nothing queued on the manual executor runs until settle() pumps it.
 */
#include "GridFixtures.h"
#include "KitApplication.h"

#include "Features/TabBar/ProjectsTab/Projects/View/Grid/FilesImportPicker.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/GridCardView.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ImportLoaderCard.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridCell.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridStoreBindings.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridView.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsLoaderOverlay.h"
#include "Platform/Architecture/ManualExecutor.h"
#include "Support/TemporaryDirectory.h"

#include <QFileDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tw {
namespace {

namespace A = ProjectsActions;
using State = ProjectsReducerState;
using Action = ProjectsReducerAction;

// A projects store whose reducer keeps every action and applies only
// bindings; the test writes the state the feature would and sees the sends.
struct StoreHarness {
    // Members are built in this order and destroyed in reverse: the folder must exist before the
    // defaults file inside it, and the store goes first while all it uses is still there.
    test::TemporaryDirectory folder{"tintwell-projects-grid"};
    UserDefaults defaults{folder / "UserDefaults.json"};
    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();
    // Shared with the reducer, which holds its own reference, so the recording stays valid
    // wherever the store moves the closure.
    std::shared_ptr<std::vector<Action>> sent = std::make_shared<std::vector<Action>>();
    // State changes waiting for the next loadingFinished, which applies them in the order they
    // were added.
    std::shared_ptr<std::vector<std::function<void(State&)>>> writes =
        std::make_shared<std::vector<std::function<void(State&)>>>();
    // Optional so that it can be built in the constructor body, once the application and the
    // reducer exist.
    std::optional<ProjectsStore> store;

    StoreHarness() {
        test::kitApplication();
        Reducer<State, Action> recording([sent = sent, writes = writes](State& s, const Action& a) {
            // Bindings are applied as well as recorded, so a view that writes a flag back sees the
            // state change as it would in the app.
            if (auto* binding = tw::get_if<A::binding>(&a)) binding->apply(s);
            // A loadingFinished carries the test's own writes into the state.
            if (tw::holds_alternative<A::loadingFinished>(a)) {
                for (auto& write : *writes) write(s);
                // Cleared once applied, or the next write would run the old changes again.
                writes->clear();
            } else {
                // A loadingFinished is left out of the record, so the tests' own writes don't
                // count and sent->size() can be compared with the number of user actions.
                sent->push_back(a);
            }
            return Effect<Action>::none();
        });
        store.emplace(State{defaults}, std::move(recording), StoreOptions{.executor = main});
    }

    void write(std::function<void(State&)> change) {
        // Queue first, then send: the reducer picks up whatever is queued when it handles the
        // action.
        writes->push_back(std::move(change));
        store->send(A::loadingFinished{});
        settle();
    }

    void settle() {
        // Executor work can post Qt events and Qt events can queue executor work, so the two are
        // pumped in turn, three times over.
        for (int i = 0; i < 3; ++i) {
            main->runUntilIdle();
            QCoreApplication::processEvents();
        }
    }
};

TEST(ProjectsGridStoreBindings, IntentsBecomeTheFeatureActionsOfTheSameName) {
    const auto project = test::clip(4);
    const UUID batch = UUID::random();
    // Pairs an intent with the variant index of the action expected. The default-built actions
    // serve just to name the alternative, and their contents are not compared.
    const std::vector<std::pair<ProjectsGridIntent, std::size_t>> cases{
        {GridIntents::projectSelected{project}, Action(A::projectSelected{}).index()},
        {GridIntents::toggleProjectSelection{project.id}, Action(A::toggleProjectSelection{}).index()},
        {GridIntents::selectTapped{}, Action(A::selectTapped{}).index()},
        {GridIntents::deleteProject{project}, Action(A::deleteProject{}).index()},
        {GridIntents::exportBatchTapped{batch}, Action(A::exportBatchTapped{}).index()},
        {GridIntents::ungroupBatchTapped{batch}, Action(A::ungroupBatchTapped{}).index()},
        {GridIntents::deleteBatchTapped{batch}, Action(A::deleteBatchTapped{}).index()},
    };
    for (const auto& [intent, index] : cases) EXPECT_EQ(projectsAction(intent).index(), index);
    // The index says nothing about the payload, so the batch id and the project are checked
    // separately.
    EXPECT_EQ(tw::get<A::exportBatchTapped>(projectsAction(GridIntents::exportBatchTapped{batch})).value, batch);
    EXPECT_EQ(tw::get<A::deleteProject>(projectsAction(GridIntents::deleteProject{project})).value.id, project.id);

    // File imports belong to a nested feature, so the action is wrapped: filesImport outside,
    // filesTapped with its batch flag inside.
    const auto files = projectsAction(NewProjectMenuIntents::filesTapped{true});
    ASSERT_TRUE(tw::holds_alternative<A::filesImport>(files));
    const auto& inner = tw::get<A::filesImport>(files).action;
    ASSERT_TRUE(tw::holds_alternative<FilesImportActions::filesTapped>(inner));
    EXPECT_TRUE(tw::get<FilesImportActions::filesTapped>(inner).isBatch);
    EXPECT_TRUE(tw::get<A::photosTapped>(projectsAction(NewProjectMenuIntents::photosTapped{true})).isBatch);
    EXPECT_TRUE(tw::holds_alternative<A::batchSourceClosed>(projectsAction(NewProjectMenuIntents::batchSourceClosed{})));

    EXPECT_TRUE(tw::holds_alternative<A::cancelOriginalVideoDownloadTapped>(
        cancelAction(ImportLoaderSource::originalVideoDownload)));
    EXPECT_TRUE(tw::holds_alternative<A::cancelPickerImportTapped>(cancelAction(ImportLoaderSource::pickerImport)));
    EXPECT_TRUE(tw::holds_alternative<A::batchImportCancelTapped>(cancelAction(ImportLoaderSource::batchImport)));
    // Cancelling a file import is wrapped in the same way, while the other three sources have a
    // cancel action of their own at the top level.
    const auto cancelFiles = cancelAction(ImportLoaderSource::filesImport);
    ASSERT_TRUE(tw::holds_alternative<A::filesImport>(cancelFiles));
    EXPECT_TRUE(tw::holds_alternative<FilesImportActions::cancelTapped>(tw::get<A::filesImport>(cancelFiles).action));
}

TEST(ProjectsGridStoreBindings, GridRedrawsFromTheStoreAndSendsToIt) {
    StoreHarness harness;
    // Declared after the harness, so the grid is destroyed while the store it is bound to still
    // exists.
    ProjectsGridView grid(projectsGridSender(*harness.store));
    bindProjectsGrid(grid, *harness.store);
    EXPECT_TRUE(grid.cells().empty());

    const auto a = test::photo(), b = test::clip(2);
    harness.write([&](State& s) { s.set(State::projectsKey, std::vector<ProjectData>{a, b}); });
    ASSERT_EQ(grid.cells().size(), 2u);
    // Both keys go in one write, so the grid never has to draw a selection mode without its ids.
    harness.write([&](State& s) {
        s.set(State::isSelectingKey, true);
        s.set(State::selectedProjectIDsKey, std::set<UUID>{b.id});
    });
    ASSERT_NE(grid.cell(b.id), nullptr);
    EXPECT_TRUE(grid.cell(b.id)->card()->look().isMarked);
    EXPECT_FALSE(grid.cell(a.id)->card()->look().isMarked);

    // In selection mode a tap toggles the project; it does not open it with projectSelected.
    grid.cell(a.id)->tap();
    harness.settle();
    // Exactly one, because the two writes above are not recorded.
    ASSERT_EQ(harness.sent->size(), 1u);
    ASSERT_TRUE(tw::holds_alternative<A::toggleProjectSelection>(harness.sent->back()));
    EXPECT_EQ(tw::get<A::toggleProjectSelection>(harness.sent->back()).value, a.id);
}

TEST(ProjectsGridStoreBindings, LoaderFollowsTheImportsAndCancelsThem) {
    StoreHarness harness;
    QWidget tabView;
    tabView.resize(800, 600);
    auto* overlay = static_cast<ProjectsLoaderOverlay*>(makeProjectsLoaderOverlay(*harness.store, &tabView));
    EXPECT_EQ(overlay->card(), nullptr);

    BatchImportState batch;
    batch.total = 4;
    batch.done = 1;
    batch.phase = BatchImportState::downloading{0.5};
    harness.write([&](State& s) { s.set(State::batchImportKey, batch); });
    ASSERT_NE(overlay->card(), nullptr);
    // One item done plus half of the current one, out of four: (1 + 0.5) / 4 = 0.375. Binary
    // floating point holds that exactly, so plain equality works.
    EXPECT_EQ(overlay->shownModel()->progress, 0.375);

    // The batch import is still in the state here; the pending question alone hides the card.
    harness.write([&](State& s) { s.set(State::pendingICloudBatchImportKey, PendingICloudBatchImport{}); });
    EXPECT_EQ(overlay->card(), nullptr) << "no card while the iCloud question is asked";

    // An empty optional clears the question. The batch import is never cleared, so the check below
    // also shows that a picker import takes precedence over it.
    harness.write([&](State& s) {
        s.set(State::pendingICloudBatchImportKey, std::optional<PendingICloudBatchImport>{});
        PickerImportStatus status;
        status.showsDetail = true;
        s.set(State::pickerImportStatusKey, status);
    });
    ASSERT_NE(overlay->card(), nullptr);
    EXPECT_EQ(overlay->shownModel()->source, ImportLoaderSource::pickerImport);
    QTest::mouseClick(overlay->card()->cancelButton(), Qt::LeftButton);
    harness.settle();
    ASSERT_EQ(harness.sent->size(), 1u);
    EXPECT_TRUE(tw::holds_alternative<A::cancelPickerImportTapped>(harness.sent->back()));
}

TEST(ProjectsGridStoreBindings, PickerOpensWithTheFlagAndLowersItWhenClosed) {
    StoreHarness harness;
    QWidget screen;
    FilesImportPicker* picker = attachFilesImportPicker(screen, *harness.store, false);
    EXPECT_EQ(picker->dialog(), nullptr);
    // The batch flag is set together with the presenting flag, so it is already known when the
    // dialog opens and allows several files to be chosen.
    harness.write([](State& s) {
        s.set(State::isPickingBatchKey, true);
        s.set(State::isPresentedFilesPickerKey, true);
    });
    ASSERT_NE(picker->dialog(), nullptr);
    EXPECT_EQ(picker->dialog()->fileMode(), QFileDialog::ExistingFiles);
    picker->dialog()->reject();
    harness.settle();
    // The flag comes down through a binding action that the recording reducer applies, so this
    // covers the whole way from the dialog back to the state.
    EXPECT_FALSE(harness.store->state().isPresentedFilesPicker());
    EXPECT_EQ(picker->dialog(), nullptr);
    ASSERT_EQ(harness.sent->size(), 1u);
    EXPECT_TRUE(tw::holds_alternative<A::binding>(harness.sent->back())) << "closing sends nothing but the binding";
}

} // namespace
} // namespace tw
