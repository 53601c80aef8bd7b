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
using enum ImpactFeedbackStyle;

void setIncluded(State& s, const std::vector<bool>& included) {
    s.modify(State::clipsKey, [&](State::Clips& clips) {
        for (std::size_t i = 0; i < included.size(); ++i) clips.atIndex(i).isIncluded = included[i];
    });
}

TEST(BatchExportReducer, OptionChoicesKeepNewValuesWithFeedbackAndIgnoreRepeats) {
    test::FakeMachine m;
    {
        Store store(m.makeState({test::videoProject(), test::photoProject()}), BatchExportReducer{}, m.options());
        store.send(Action{act::tabSelected{ExportOptionsTab::standard}});
        store.send(Action{act::tabSelected{ExportOptionsTab::pro}}, [](State& s) { s.set(State::tabKey, ExportOptionsTab::pro); });
        store.send(Action{act::capSelected{VideoQuality::original}});
        store.send(Action{act::capSelected{VideoQuality::p720}}, [](State& s) { s.set(State::capKey, VideoQuality::p720); });
        store.send(Action{act::codecSelected{ProExportCodec::hevc}});
        store.send(Action{act::codecSelected{ProExportCodec::proRes}}, [](State& s) { s.set(State::codecKey, ProExportCodec::proRes); });
        store.send(Action{act::bitrateLevelSelected{BatchExportIntent::BitrateLevel::mid}});
        store.send(Action{act::bitrateLevelSelected{BatchExportIntent::BitrateLevel::low}},
                   [](State& s) { s.set(State::bitrateLevelKey, BatchExportIntent::BitrateLevel::low); });
        EXPECT_EQ(store.state().intent(), (BatchExportIntent{true, VideoQuality::p720, ProExportCodec::proRes,
                                                             BatchExportIntent::BitrateLevel::low}));
    }
    EXPECT_EQ(m.log->impacts, (std::vector{light, rigid, rigid, rigid}));

    test::FakeMachine photos;
    Store store(photos.makeState({test::photoProject(), test::videoProject()}), BatchExportReducer{}, photos.options());
    store.send(Action{act::tabSelected{ExportOptionsTab::pro}});
    store.finish();
    EXPECT_TRUE(photos.log->impacts.empty());
}

TEST(BatchExportReducer, TogglingWorksOnlyBeforeTheRunAndSelectAllFlipsBetweenAllAndNone) {
    test::FakeMachine m;
    Store store(m.makeState({test::photoProject(), test::photoProject(), test::photoProject()}), BatchExportReducer{},
                m.options());
    const UUID second = store.state().clips().atIndex(1).id();
    store.send(Action{act::clipToggled{second}}, [](State& s) { setIncluded(s, {true, false, true}); });
    store.send(Action{act::clipToggled{UUID::random()}});
    store.send(Action{act::selectAllTapped{}}, [](State& s) { setIncluded(s, {true, true, true}); });
    store.send(Action{act::selectAllTapped{}}, [](State& s) { setIncluded(s, {false, false, false}); });
    store.send(Action{act::exportTapped{}});
    store.send(Action{act::selectAllTapped{}}, [](State& s) { setIncluded(s, {true, true, true}); });
    store.finish();
    EXPECT_EQ(m.log->impacts, (std::vector{light, light}));

    auto running = m.makeState({test::photoProject()});
    running.set(State::phaseKey, Phase::stopped);
    Store later(std::move(running), BatchExportReducer{}, m.options());
    later.send(Action{act::clipToggled{later.state().clips().front().id()}});

    Store empty(m.makeState({}), BatchExportReducer{}, m.options());
    empty.send(Action{act::selectAllTapped{}});
}

TEST(BatchExportReducer, ExportIsRefusedWithoutItemsOutsideOptionsOrWithoutRoom) {
    test::FakeMachine m;
    auto clipState = [&] {
        auto s = m.makeState({test::videoProject()});
        s.modify(State::clipsKey, [](State::Clips& c) {
            c.atIndex(0).source = test::hdSource(1000);
            c.atIndex(0).isProbed = true;
        });
        return s;
    };
    auto none = clipState();
    setIncluded(none, {false});
    auto finished = clipState();
    finished.set(State::phaseKey, Phase::finished);
    auto full = clipState();
    full.set(State::freeDiskSpaceKey, std::int64_t{300'000'000});
    ASSERT_FALSE(full.hasEnoughSpace());
    for (auto* state : {&none, &finished, &full}) {
        Store store(std::move(*state), BatchExportReducer{}, m.options());
        store.send(Action{act::exportTapped{}});
        store.finish();
    }
}

TEST(BatchExportReducer, DeniedLibraryAccessShowsTheAlertAndKeepsTheOptions) {
    test::FakeMachine m;
    m.authorized = false;
    Store store(m.makeState({test::photoProject()}), BatchExportReducer{}, m.options());
    store.send(Action{act::exportTapped{}});
    store.receive<act::libraryAccessResolved>([](State& s) { s.set(State::showsLibraryAccessAlertKey, true); });
    store.send(Action{act::libraryAccessAlertDismissed{}}, [](State& s) { s.set(State::showsLibraryAccessAlertKey, false); });
    // A late grant after the run began is ignored.
    auto running = m.makeState({test::photoProject()});
    running.set(State::phaseKey, Phase::running);
    Store late(std::move(running), BatchExportReducer{}, m.options());
    late.send(Action{act::libraryAccessResolved{true}});
}

TEST(BatchExportReducer, OnAppearMeasuresTheDiskThenProbesOnlyTheClipsInOrder) {
    test::FakeMachine m;
    m.freeBytes = 123;
    const auto first = test::videoProject();
    const auto photo = test::photoProject();
    const auto second = test::videoProject();
    Store store(m.makeState({first, photo, second}), BatchExportReducer{}, m.options());
    store.send(Action{act::onAppear{}});
    store.receive<act::diskSpaceLoaded>([](State& s) { s.set(State::freeDiskSpaceKey, std::int64_t{123}); });
    for (const auto& video : {first, second}) {
        store.receive<act::sourceProbed>([&](const act::sourceProbed& p) { return p.id == video.id; }, [&](State& s) {
            s.modify(State::clipsKey, [&](State::Clips& c) {
                c[video.id].source = test::hdSource();
                c[video.id].isProbed = true;
            });
        });
    }
    store.send(Action{act::sourceProbed{UUID::random(), std::nullopt}});
    store.send(Action{act::refreshDiskSpace{}});
    store.receive<act::diskSpaceLoaded>();
    store.finish();
    EXPECT_EQ(m.log->taken(), (std::vector<std::string>{"probe", "probe"}));
}

TEST(BatchExportReducer, CloseCancelsTheRunLetsTheScreenSleepAndTellsTheParent) {
    test::FakeMachine m;
    Store store(m.makeState({test::photoProject()}), BatchExportReducer{}, m.options());
    store.send(Action{act::closeTapped{}});
    store.receive<act::delegate>();
    store.finish();
    EXPECT_EQ(m.log->taken(), (std::vector<std::string>{"awake off"}));
}

} // namespace
} // namespace tw
