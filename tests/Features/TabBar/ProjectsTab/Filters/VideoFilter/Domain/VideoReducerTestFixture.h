#pragma once

#include "VideoTestSupport.h"

#include "../../../PanelView/Domain/State/PanelTestSupport.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelMediaClient.h"
#include "Platform/Architecture/TestStore.h"
#include "Platform/Dependencies/ClockKey.h"
#include "Platform/Dependencies/DateGenerator.h"
#include "Platform/Dependencies/TestClock.h"

#include <gtest/gtest.h>

namespace tw::test {

using VideoStore = TestStore<VideoReducerState, VideoReducerAction>;
namespace va = video_action;
namespace pa = PanelActions;

// The panel's media as seen by a panel that loads a clip: no stills, no camera log.
inline PanelMediaClient quietPanelMedia() {
    PanelMediaClient client;
    client.copyImage = [](const ImageGenerator&, const MediaTime&) -> std::expected<SharedImage, MediaError> {
        return std::unexpected(MediaError{});
    };
    client.detectBaseLog = [](const Asset&) -> std::expected<CurrentBaseLog, LogDetectionError> {
        return std::unexpected(LogDetectionError{FileError{}});
    };
    return client;
}

// An editor on the sample clip with a stand-in player, a hand-moved clock and
// answers of a 10 s clip.
class VideoReducerTest : public ::testing::Test {
protected:
    VideoReducerTest()
        : defaults_(home_.path() / "defaults.json"),
          state_(sampleClip(), videoProject(), fakeEnvironment(made_), loader_.loader(), defaults_) {}

    VideoReducerState& state() { return state_; }
    FakeVideoPlayer& player() { return *made_->players.back(); }
    ManualDisplayLink& link() { return *made_->links.back(); }
    MadeObjects& made() { return *made_; }
    UserDefaults& defaults() { return defaults_; }
    TestClock& clock() { return *clock_; }
    FakeClientCounters& counters() { return *counters_; }
    // What the stores made next get as the panel's media.
    PanelMediaClient& panelMedia() { return panelMedia_; }

    // A loaded 10 s clip, optionally trimmed.
    void loadClip(std::optional<TrimRange> trim = std::nullopt) {
        state_.modify(VideoReducerState::panelStateKey, [&](PanelReducerState& p) {
            p.set(PanelReducerState::videoFileDurationKey, MediaTime::make(10, 1));
            p.set(PanelReducerState::trimKey, trim);
        });
    }

    // The editor on a clip whose file cannot be opened any more (gone, or its index lost).
    void openUnreadableClip() {
        state_ = VideoReducerState(home_.path() / "Gone.mp4", videoProject(), fakeEnvironment(made_), loader_.loader(),
                                   defaults_);
    }

    // `adjust` changes the fake client's answers for one test.
    std::unique_ptr<VideoStore> makeStore(bool exhaustive = true,
                                          const std::function<void(VideoEditorClient&)>& adjust = {}) {
        auto client = fakeClient(counters_);
        if (adjust) adjust(client);
        auto clock = clock_;
        return std::make_unique<VideoStore>(
            state_, VideoReducer{},
            TestStoreOptions<VideoReducerState>{.dependencies =
                                                    [client, clock, media = panelMedia_](DependencyValues& d) {
                                                        d.set<VideoEditorClientKey>(client);
                                                        d.set<ClockKey>(clock);
                                                        d.set<DateKey>(DateGenerator::constant(Date::now()));
                                                        d.set<PanelMediaClientKey>(media);
                                                    },
                                                .exhaustive = exhaustive});
    }

private:
    TemporaryDirectory home_{"tintwell-video-defaults"};
    PanelTestLoader loader_;
    std::shared_ptr<MadeObjects> made_ = std::make_shared<MadeObjects>();
    std::shared_ptr<FakeClientCounters> counters_ = std::make_shared<FakeClientCounters>();
    std::shared_ptr<TestClock> clock_ = std::make_shared<TestClock>();
    PanelMediaClient panelMedia_ = quietPanelMedia();
    UserDefaults defaults_;
    VideoReducerState state_;
};

inline TrimRange trimOf(int start, int end) { return {MediaTime::make(start, 1), MediaTime::make(end, 1)}; }

} // namespace tw::test
