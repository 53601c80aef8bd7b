#include "Fixtures.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportEffects.h"
#include "Platform/Desktop/ApplicationActivation.h"
#include "Platform/Desktop/NotificationCenter.h"
#include "Platform/Foundation/Localizer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tw {
namespace {

namespace act = batch_export_action;
using Action = BatchExportAction;
using State = BatchExportState;
using Store = TestStore<State, Action>;
using Phase = State::Phase;
using After = State::AfterCurrentClip;
using Status = BatchExportClip::Status;
using namespace std::chrono_literals;

void setItemStatus(State& s, const UUID& id, Status status) {
    s.modify(State::clipsKey, [&](State::Clips& c) { c[id].status = std::move(status); });
}

auto isFor(const UUID& id) {
    // The trailing return type keeps the matcher from being taken for a state change.
    return [id](const auto& a) -> decltype(a.id == id) { return a.id == id; };
}

// A pre-probed clip, so its run asks nothing of the probe.
State probedClips(test::FakeMachine& m, int count) {
    std::vector<ProjectData> projects;
    for (int i = 0; i < count; ++i) projects.push_back(test::videoProject());
    auto state = m.makeState(projects);
    state.modify(State::clipsKey, [](State::Clips& clips) {
        for (auto& clip : clips) {
            clip.source = test::hdSource();
            clip.isProbed = true;
        }
    });
    return state;
}

void startRun(Store& store) {
    store.send(Action{act::exportTapped{}});
    store.receive<act::libraryAccessResolved>([](State& s) { s.set(State::phaseKey, Phase::running); });
}

void takeNext(Store& store, const UUID& id) {
    store.receive<act::startNext>([&](State& s) { s.set(State::currentIDKey, id); });
}

// One photo from its start to the end of its save.
void runPhoto(Store& store, const UUID& id) {
    takeNext(store, id);
    store.receive<act::clipProgress>(isFor(id), [&](State& s) { setItemStatus(s, id, Status::exporting(0)); });
    store.receive<act::clipSaving>(isFor(id), [&](State& s) { setItemStatus(s, id, Status::saving()); });
}

void finishItem(Store& store, const UUID& id) {
    store.receive<act::clipFinished>(isFor(id), [&](State& s) {
        setItemStatus(s, id, Status::done());
        s.set(State::currentIDKey, std::nullopt);
    });
}

void runClipToSaving(Store& store, const UUID& id) {
    takeNext(store, id);
    store.receive<act::clipProgress>(isFor(id), [&](State& s) { setItemStatus(s, id, Status::exporting(0)); });
    store.receive<act::clipProgress>(isFor(id), [&](State& s) { setItemStatus(s, id, Status::exporting(0.5)); });
    store.receive<act::clipSaving>(isFor(id), [&](State& s) { setItemStatus(s, id, Status::saving()); });
}

std::size_t count(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<std::size_t>(std::ranges::count(calls, call));
}

TEST(BatchExportReducer, APhotoBatchRunsItemByItemAndFinishesWithTheSuccessFeedback) {
    test::FakeMachine m;
    Store store(m.makeState({test::photoProject(), test::photoProject()}), BatchExportReducer{}, m.options());
    const auto first = store.state().clips().atIndex(0).id();
    const auto second = store.state().clips().atIndex(1).id();
    startRun(store);
    runPhoto(store, first);
    finishItem(store, first);
    runPhoto(store, second);
    finishItem(store, second);
    store.receive<act::startNext>([](State& s) { s.set(State::phaseKey, Phase::finished); });
    // Late reports of an item that is no longer current change nothing.
    store.send(Action{act::clipProgress{first, 0.3}});
    store.send(Action{act::clipFailed{second, "late"}});
    store.finish();

    const auto calls = m.log->taken();
    EXPECT_EQ(count(calls, "renderPhoto"), 2u);
    EXPECT_EQ(count(calls, "begin BatchExportSave"), 2u);
    EXPECT_EQ(count(calls, "end task"), 2u);
    EXPECT_EQ(count(calls, "awake on"), 1u);
    EXPECT_EQ(calls.back(), "awake off");
    EXPECT_EQ(m.log->notifications, std::vector{NotificationFeedbackType::success});
}

TEST(BatchExportReducer, FailedItemsFinishWithoutFeedbackAndRetryRunsOnlyThemAgain) {
    test::FakeMachine m;
    const BatchSaveError denied = ImageSaverError{ImageSaverError::Code::photoLibraryAccessDenied, std::nullopt};
    m.log->saveAnswers = {std::nullopt, denied};
    Store store(m.makeState({test::photoProject(), test::photoProject()}), BatchExportReducer{}, m.options());
    const auto first = store.state().clips().atIndex(0).id();
    const auto second = store.state().clips().atIndex(1).id();
    startRun(store);
    runPhoto(store, first);
    finishItem(store, first);
    runPhoto(store, second);
    // A permanent refusal is not tried twice.
    store.receive<act::clipFailed>(isFor(second), [&](State& s) {
        setItemStatus(s, second, Status::failed(localized("batch.export.error_no_access")));
        s.set(State::currentIDKey, std::nullopt);
    });
    store.receive<act::startNext>([](State& s) { s.set(State::phaseKey, Phase::finished); });
    EXPECT_EQ(store.state().failedCount(), 1);

    store.send(Action{act::retryFailedTapped{}}, [&](State& s) {
        setItemStatus(s, second, Status::waiting());
        s.set(State::phaseKey, Phase::running);
    });
    runPhoto(store, second);
    finishItem(store, second);
    store.receive<act::startNext>([](State& s) { s.set(State::phaseKey, Phase::finished); });
    store.finish();
    EXPECT_EQ(count(m.log->taken(), "savePhoto"), 3u);
    EXPECT_EQ(count(m.log->taken(), "record BatchExportError"), 1u);
    EXPECT_EQ(m.log->notifications, std::vector{NotificationFeedbackType::success});
}

TEST(BatchExportReducer, StopDuringASaveWaitsForItThenStopsAndContinueGoesOn) {
    test::FakeMachine m;
    m.slowSaves = true;
    Store store(m.makeState({test::photoProject(), test::photoProject()}), BatchExportReducer{}, m.options());
    const auto first = store.state().clips().atIndex(0).id();
    const auto second = store.state().clips().atIndex(1).id();
    startRun(store);
    runPhoto(store, first);
    store.send(Action{act::stopTapped{}}, [](State& s) { s.set(State::afterCurrentClipKey, After::stop); });
    // Progress after the save began keeps the item saving.
    store.send(Action{act::clipProgress{first, 0.9}});
    m.clock->advance(1s);
    finishItem(store, first);
    store.receive<act::startNext>([](State& s) {
        s.set(State::afterCurrentClipKey, std::nullopt);
        s.set(State::phaseKey, Phase::stopped);
    });
    store.send(Action{act::continueTapped{}}, [](State& s) { s.set(State::phaseKey, Phase::running); });
    runPhoto(store, second);
    m.clock->advance(1s);
    finishItem(store, second);
    store.receive<act::startNext>([](State& s) { s.set(State::phaseKey, Phase::finished); });
    store.send(Action{act::continueTapped{}});
    store.finish();
}

TEST(BatchExportReducer, StopDuringARenderPutsTheItemBackAndLeavesNoMovie) {
    test::FakeMachine m;
    m.endlessRenders = true;
    Store store(probedClips(m, 2), BatchExportReducer{}, m.options());
    const auto first = store.state().clips().atIndex(0).id();
    startRun(store);
    takeNext(store, first);
    store.receive<act::clipProgress>(isFor(first), [&](State& s) { setItemStatus(s, first, Status::exporting(0)); });
    store.send(Action{act::stopTapped{}}, [&](State& s) {
        setItemStatus(s, first, Status::waiting());
        s.set(State::currentIDKey, std::nullopt);
        s.set(State::phaseKey, Phase::stopped);
    });
    store.finish();
    EXPECT_TRUE(std::filesystem::is_empty(m.folder.path()));
    EXPECT_EQ(count(m.log->taken(), "saveVideo"), 0u);
}

TEST(BatchExportReducer, InterruptionsRetryAfterASecondAndTheThirdFailsTheItem) {
    test::FakeMachine m;
    m.renderError = ExportError{"Tintwell.ProExport", 1, "interrupted", true};
    Store store(probedClips(m, 1), BatchExportReducer{}, m.options());
    const auto clip = store.state().clips().front().id();
    startRun(store);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        takeNext(store, clip);
        store.receive<act::clipProgress>(isFor(clip), [&](State& s) { setItemStatus(s, clip, Status::exporting(0)); });
        store.receive<act::clipInterrupted>(
            [&](const act::clipInterrupted& i) { return i.id == clip && i.appIsActive; }, [&](State& s) {
                s.set(State::currentIDKey, std::nullopt);
                s.modify(State::clipsKey, [&](State::Clips& c) { c[clip].interruptions = attempt; });
                setItemStatus(s, clip, attempt < 3 ? Status::waiting()
                                               : Status::failed(localized("batch.export.error_interrupted")));
            });
        if (attempt < 3) m.clock->advance(1s);
    }
    store.receive<act::startNext>([](State& s) { s.set(State::phaseKey, Phase::finished); });
    store.finish();
    EXPECT_TRUE(m.log->notifications.empty());
    EXPECT_TRUE(std::filesystem::is_empty(m.folder.path()));
}

TEST(BatchExportReducer, AnInterruptionInTheBackgroundPausesUntilTheAppIsActive) {
    test::FakeMachine m;
    m.renderError = ExportError{"Tintwell.ProExport", 1, "interrupted", true};
    m.appActive = false;
    Store store(probedClips(m, 1), BatchExportReducer{}, m.options());
    const auto clip = store.state().clips().front().id();
    startRun(store);
    takeNext(store, clip);
    store.receive<act::clipProgress>(isFor(clip), [&](State& s) { setItemStatus(s, clip, Status::exporting(0)); });
    store.receive<act::clipInterrupted>([&](State& s) {
        s.set(State::currentIDKey, std::nullopt);
        s.modify(State::clipsKey, [&](State::Clips& c) { c[clip].interruptions = 1; });
        setItemStatus(s, clip, Status::waiting());
        s.set(State::phaseKey, Phase::paused);
    });
    store.send(Action{act::appDidBecomeActive{}}, [](State& s) { s.set(State::phaseKey, Phase::running); });
    store.receive<act::startNext>([&](State& s) { s.set(State::currentIDKey, clip); });
    store.receive<act::clipProgress>(isFor(clip), [&](State& s) { setItemStatus(s, clip, Status::exporting(0)); });
    store.receive<act::clipInterrupted>([&](State& s) {
        s.set(State::currentIDKey, std::nullopt);
        s.modify(State::clipsKey, [&](State::Clips& c) { c[clip].interruptions = 2; });
        setItemStatus(s, clip, Status::waiting());
        s.set(State::phaseKey, Phase::paused);
    });
    store.send(Action{act::stopTapped{}}, [](State& s) { s.set(State::phaseKey, Phase::stopped); });
    store.finish();
}

TEST(BatchExportReducer, LeavingTheAppCancelsARenderAndComingBackRunsTheItemAgain) {
    test::FakeMachine m;
    m.endlessRenders = true;
    Store store(probedClips(m, 1), BatchExportReducer{}, m.options());
    const auto clip = store.state().clips().front().id();
    startRun(store);
    takeNext(store, clip);
    store.receive<act::clipProgress>(isFor(clip), [&](State& s) { setItemStatus(s, clip, Status::exporting(0)); });
    m.clock->advance(); // the observation is in place once its effect waits
    NotificationCenter::defaultCenter().post(applicationDidEnterBackgroundNotification);
    store.receive<act::appDidEnterBackground>([&](State& s) {
        setItemStatus(s, clip, Status::waiting());
        s.set(State::currentIDKey, std::nullopt);
        s.set(State::phaseKey, Phase::paused);
    });
    NotificationCenter::defaultCenter().post(applicationDidBecomeActiveNotification);
    store.receive<act::appDidBecomeActive>([](State& s) { s.set(State::phaseKey, Phase::running); });
    takeNext(store, clip);
    store.receive<act::clipProgress>(isFor(clip), [&](State& s) { setItemStatus(s, clip, Status::exporting(0)); });
    store.send(Action{act::stopTapped{}}, [&](State& s) {
        setItemStatus(s, clip, Status::waiting());
        s.set(State::currentIDKey, std::nullopt);
        s.set(State::phaseKey, Phase::stopped);
    });
    // The observation ended with the run.
    NotificationCenter::defaultCenter().post(applicationDidEnterBackgroundNotification);
    store.finish();
}

TEST(BatchExportReducer, LeavingDuringASaveAndReturningBeforeItEndsDoesNotPause) {
    test::FakeMachine m;
    m.slowSaves = true;
    Store store(probedClips(m, 1), BatchExportReducer{}, m.options());
    const auto clip = store.state().clips().front().id();
    startRun(store);
    runClipToSaving(store, clip);
    store.send(Action{act::appDidEnterBackground{}}, [](State& s) { s.set(State::afterCurrentClipKey, After::pause); });
    store.send(Action{act::appDidBecomeActive{}}, [](State& s) { s.set(State::afterCurrentClipKey, std::nullopt); });
    m.clock->advance(1s);
    finishItem(store, clip);
    store.receive<act::startNext>([](State& s) { s.set(State::phaseKey, Phase::finished); });
    store.finish();
    EXPECT_EQ(count(m.log->taken(), "saveVideo"), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(m.folder.path()));
}

} // namespace
} // namespace tw
