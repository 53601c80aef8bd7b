#include "Fixtures.h"
#include "Platform/Foundation/Localizer.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace act = batch_export_action;
using Action = BatchExportAction;
using State = BatchExportState;
using Store = TestStore<State, Action>;
using Phase = State::Phase;
using Status = BatchExportClip::Status;
using namespace std::chrono_literals;

void setStatus(State& s, const UUID& id, Status status) {
    s.modify(State::clipsKey, [&](State::Clips& c) { c[id].status = std::move(status); });
}

// The run of one item, from the library grant to its start.
UUID started(Store& store) {
    const auto id = store.state().clips().front().id();
    store.send(Action{act::exportTapped{}});
    store.receive<act::libraryAccessResolved>([](State& s) { s.set(State::phaseKey, Phase::running); });
    store.receive<act::startNext>([&](State& s) { s.set(State::currentIDKey, id); });
    return id;
}

void failsWith(Store& store, const UUID& id, const std::string& message) {
    store.receive<act::clipFailed>([&](State& s) {
        setStatus(s, id, Status::failed(message));
        s.set(State::currentIDKey, std::nullopt);
    });
    store.receive<act::startNext>([](State& s) { s.set(State::phaseKey, Phase::finished); });
    store.finish();
}

TEST(BatchClipRun, AHotMachineHoldsTheItemUntilItCoolsDown) {
    struct Case { std::deque<ThermalState> thermal; std::vector<std::chrono::seconds> waits; };
    for (const Case& c : {Case{{ThermalState::serious}, {10s}},
                          Case{{ThermalState::critical, ThermalState::critical, ThermalState::fair}, {5s, 5s}}}) {
        test::FakeMachine m;
        m.log->thermal = c.thermal;
        Store store(m.makeState({test::photoProject()}), BatchExportReducer{}, m.options());
        const auto id = started(store);
        store.receive<act::clipCoolingDown>([&](State& s) { setStatus(s, id, Status::coolingDown()); });
        for (std::size_t i = 0; i < c.waits.size(); ++i) {
            m.clock->advance(c.waits[i] - 1s);
            EXPECT_EQ(m.log->taken(), std::vector<std::string>{"awake on"}) << "still cooling after " << i;
            m.clock->advance(1s);
        }
        store.receive<act::clipProgress>([&](State& s) { setStatus(s, id, Status::exporting(0)); });
        store.receive<act::clipSaving>([&](State& s) { setStatus(s, id, Status::saving()); });
        store.receive<act::clipFinished>([&](State& s) {
            setStatus(s, id, Status::done());
            s.set(State::currentIDKey, std::nullopt);
        });
        store.receive<act::startNext>([](State& s) { s.set(State::phaseKey, Phase::finished); });
        store.finish();
    }
}

// Also when keeping the screen awake is slow: a run that ends at once must
// still leave the screen free to sleep.
TEST(BatchClipRun, AClipThatCannotBeReadFailsAndIsProbedFirstWhenItWasNot) {
    for (const bool slowToKeepAwake : {false, true}) {
        test::FakeMachine m;
        m.probed = std::nullopt;
        m.slowToKeepAwake = slowToKeepAwake;
        Store store(m.makeState({test::videoProject()}), BatchExportReducer{}, m.options());
        const auto id = started(store);
        store.receive<act::sourceProbed>([&](State& s) {
            s.modify(State::clipsKey, [&](State::Clips& c) { c[id].isProbed = true; });
        });
        failsWith(store, id, localized("batch.export.error_unreadable"));
        EXPECT_EQ(m.log->taken().back(), "awake off") << "slow keep-awake: " << slowToKeepAwake;
    }
}

TEST(BatchClipRun, AClipThatDoesNotFitTheDiskFailsBeforeItRenders) {
    test::FakeMachine m;
    m.freeBytes = 1'000;
    auto state = m.makeState({test::videoProject()});
    state.modify(State::clipsKey, [](State::Clips& c) {
        c.atIndex(0).source = test::hdSource();
        c.atIndex(0).isProbed = true;
    });
    Store store(std::move(state), BatchExportReducer{}, m.options());
    const auto id = started(store);
    store.receive<act::clipProgress>([&](State& s) { setStatus(s, id, Status::exporting(0)); });
    failsWith(store, id, localized("batch.export.error_no_space"));
    EXPECT_TRUE(std::ranges::none_of(m.log->taken(), [](const std::string& c) { return c.starts_with("render"); }));
}

TEST(BatchClipRun, AnEngineFailureIsRecordedAndShownInGeneralWords) {
    test::FakeMachine m;
    m.renderError = ExportError{"Tintwell.Media", 4, "decoder exploded", false};
    auto state = m.makeState({test::videoProject()});
    state.modify(State::clipsKey, [](State::Clips& c) {
        c.atIndex(0).source = test::hdSource();
        c.atIndex(0).isProbed = true;
    });
    Store store(std::move(state), BatchExportReducer{}, m.options());
    const auto id = started(store);
    store.receive<act::clipProgress>([&](State& s) { setStatus(s, id, Status::exporting(0)); });
    failsWith(store, id, localized("batch.export.error_failed"));
    const auto calls = m.log->taken();
    EXPECT_NE(std::ranges::find(calls, "record Tintwell.Media"), calls.end());
    EXPECT_TRUE(std::filesystem::is_empty(m.folder.path()));
}

TEST(BatchClipRun, AProClipIsRenderedWithThePlansBitrateAndItsMovieRemovedAfterTheSave) {
    test::FakeMachine m;
    auto state = m.makeState({test::videoProject()});
    state.modify(State::clipsKey, [](State::Clips& c) {
        c.atIndex(0).source = test::hdSource();
        c.atIndex(0).isProbed = true;
    });
    state.set(State::tabKey, ExportOptionsTab::pro);
    state.set(State::bitrateLevelKey, BatchExportIntent::BitrateLevel::high);
    const auto bitrate = state.plan(state.clips().front())->proSettings->bitrate;
    Store store(std::move(state), BatchExportReducer{}, m.options());
    const auto id = started(store);
    store.receive<act::clipProgress>([&](State& s) { setStatus(s, id, Status::exporting(0)); });
    store.receive<act::clipSaving>([&](State& s) { setStatus(s, id, Status::saving()); });
    store.receive<act::clipFinished>([&](State& s) {
        setStatus(s, id, Status::done());
        s.set(State::currentIDKey, std::nullopt);
    });
    store.receive<act::startNext>([](State& s) { s.set(State::phaseKey, Phase::finished); });
    store.finish();
    const auto calls = m.log->taken();
    EXPECT_NE(std::ranges::find(calls, "renderPro " + std::to_string(bitrate)), calls.end());
    EXPECT_TRUE(std::filesystem::is_empty(m.folder.path()));
}

} // namespace
} // namespace tw
