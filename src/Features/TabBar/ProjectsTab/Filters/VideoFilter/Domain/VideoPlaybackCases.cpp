#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoEditorClient.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoReducerCases.h"
#include "Platform/Dependencies/ClockKey.h"
#include "Platform/Foundation/Localizer.h"
#include "Video/CompositionInstallOrder.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cmath>

namespace tw::video_cases {

namespace {

namespace pa = PanelActions;

constexpr MediaTime kLastFrameOffset = MediaTime::make(1, kSeekTimescale);
constexpr MediaTime kUnsnappedLastFrameOffset = MediaTime::make(1, 60);

std::shared_ptr<const VideoComposition> currentComposition(const State& state) {
    return State::compositionOf(state.item());
}

void applyComposition(State& state, const std::shared_ptr<const VideoComposition>& composition) {
    if (!state.item()) return;
    if (composition) (void)state.item()->setVideoComposition(*composition);
    else state.item()->removeVideoComposition();
}

// Seeks exactly and plays when the seek lands (or is interrupted).
void seekThenPlay(const State& state, const MediaTime& time) {
    std::weak_ptr<VideoPlayer> player = state.filteredPlayer();
    state.filteredPlayer()->seekExactly(time, [player](bool) {
        if (auto p = player.lock()) p->play();
    });
}

} // namespace

bool seekAndWait(VideoPlayer& player, const MediaTime& time, std::stop_token stop) {
    struct Landing {
        std::mutex mutex;
        std::condition_variable_any landed;
        bool done = false;
    };
    auto landing = std::make_shared<Landing>();
    player.seekExactly(time, [landing](bool) {
        std::lock_guard lock(landing->mutex);
        landing->done = true;
        landing->landed.notify_all();
    });
    std::unique_lock lock(landing->mutex);
    return landing->landed.wait(lock, stop, [&] { return landing->done; });
}

VideoEffect handle(State& state, const va::videoFrameReceived& frame) {
    if (state.panelState().selectedEditOption() != EditOption::colorCurves || !frame.value) return VideoEffect::none();
    const auto client = dependency<VideoEditorClientKey>();
    auto histogram = client.frameHistogram(*frame.value);
    if (!histogram) return VideoEffect::none();
    return sendPanel(pa::histogramUpdated{std::move(*histogram)});
}

VideoEffect handle(State& state, const va::receivePosition& position) {
    state.set(State::videoPositionKey, position.value);
    const auto& panel = state.panelState();
    if (panel.isTrimming() && !panel.trimDragging())
        state.modify(State::panelStateKey,
                     [&](PanelReducerState& p) { p.set(PanelReducerState::trimPlayheadKey, position.value); });
    return VideoEffect::none();
}

VideoEffect handle(State& state, const va::seekVideo& seek) {
    MediaTime time = seekTime(seek.to);
    if (const auto range = state.playableRange()) time = clampToRange(time, *range);
    state.chaseSeeker->seek(time);
    state.set(State::videoPositionKey, time.seconds());
    return VideoEffect::none();
}

VideoEffect handle(State& state, const va::updateImageToPresent& press) {
    const bool wasPlaying = state.shouldPlay();
    const MediaTime time = state.filteredPlayer()->currentTime();
    state.filteredPlayer()->pause();
    // A render that finishes while compare is held must not cover the clip as
    // shot; the install order keeps it back, and letting go shows it rather
    // than the grade captured at the press.
    auto& order = CompositionInstallOrder::shared();
    if (press.isPressing) {
        auto graded = currentComposition(state);
        state.modify(State::panelStateKey,
                     [&](PanelReducerState& p) { p.set(PanelReducerState::filteredCompositionKey, graded); });
        order.hold(state.item());
        applyComposition(state, state.panelState().originalComposition());
    } else if (auto keptBack = order.release(state.item())) {
        auto newest = std::make_shared<const VideoComposition>(std::move(*keptBack));
        state.modify(State::panelStateKey,
                     [&](PanelReducerState& p) { p.set(PanelReducerState::filteredCompositionKey, newest); });
        applyComposition(state, newest);
    } else {
        applyComposition(state, state.panelState().filteredComposition());
    }
    std::weak_ptr<VideoPlayer> player = state.filteredPlayer();
    state.filteredPlayer()->seekExactly(time, [player, wasPlaying](bool) {
        if (auto p = player.lock(); p && wasPlaying) p->play();
    });
    return VideoEffect::none();
}

VideoEffect handle(State& state, const va::playbackReachedEnd&) {
    const auto& trim = state.panelState().trim();
    const MediaTime loopStart = trim ? trim->start : MediaTime::zero;
    if (state.panelState().isTrimming()) {
        state.set(State::shouldPlayKey, false);
        state.haltPreview();
        const auto range = state.playableRange();
        if (!range) return VideoEffect::none();
        state.set(State::videoPositionKey, range->end().seconds());
        const auto& snapper = state.panelState().frameSnapper;
        const MediaTime target =
            snapper ? snapper->snap(range->end() - kLastFrameOffset) : range->end() - kUnsnappedLastFrameOffset;
        state.modify(State::panelStateKey,
                     [&](PanelReducerState& p) { p.set(PanelReducerState::trimPlayheadKey, target.seconds()); });
        return VideoEffect::none();
    }
    state.set(State::videoPositionKey, loopStart.seconds());
    std::shared_ptr<VideoPlayer> player = state.filteredPlayer();
    return VideoEffect::run([player, loopStart](Send<Action>, std::stop_token stop) {
        if (seekAndWait(*player, loopStart, stop)) player->play();
    });
}

// The picture stays on the last frame that could be decoded; the editor stops
// saying it plays, and tells the user why it stopped.
VideoEffect handle(State& state, const va::playbackFailed&) {
    state.set(State::shouldPlayKey, false);
    state.haltPreview();
    state.set(State::isLoadingKey, false);
    state.set(State::alertKey, State::Alert(VideoAlert{localized("video.playback_failed.title"),
                                                       localized("video.playback_failed.message"),
                                                       localized("video.button.ok")}));
    return VideoEffect::none();
}

VideoEffect handle(State& state, const va::histogramRenderFinished&) {
    state.set(State::isRenderingHistogramKey, false);
    if (!state.pendingHistogramUpdate()) return VideoEffect::none();
    state.set(State::pendingHistogramUpdateKey, false);
    return sendPanel(pa::updateVideoHistogram{});
}

VideoEffect handle(State& state, const va::playButtonTapped&) {
    if (state.shouldPlay()) {
        state.set(State::shouldPlayKey, false);
        state.haltPreview();
        return VideoEffect::none();
    }
    state.set(State::shouldPlayKey, true);
    if (state.playerFrameObserver) state.playerFrameObserver->resume();
    const auto range = state.playableRange();
    const double end = range ? range->end().seconds() : state.videoDuration();
    const double nearEnd = end - 0.05;
    double lastFrame = nearEnd;
    if (range && state.panelState().frameSnapper)
        lastFrame = state.panelState().frameSnapper->snap(range->end() - kLastFrameOffset).seconds();
    const double current = state.item() ? state.filteredPlayer()->currentTime().seconds() : NAN;
    // Where the decoding failed is as far as the clip plays: like its end, playing again starts over.
    const bool failed = state.item() && state.item()->status() == PlayerItemStatus::failed;
    const bool restart = failed || state.videoPosition() >= nearEnd ||
                         (std::isfinite(current) && current >= lastFrame - 0.001);
    if (!restart) {
        state.filteredPlayer()->play();
        return VideoEffect::none();
    }
    const MediaTime start = range ? range->start : MediaTime::zero;
    state.set(State::videoPositionKey, start.seconds());
    seekThenPlay(state, start);
    return VideoEffect::none();
}

VideoEffect handle(State& state, const va::fullScreenButtonTapped&) {
    state.set(State::isPlayerFullScreenKey, !state.isPlayerFullScreen());
    return VideoEffect::none();
}

VideoEffect handle(State& state, const va::pausedFrameShown&) {
    state.set(State::isLoadingKey, false);
    return VideoEffect::none();
}

VideoEffect updateVideoHistogram(State& state) {
    if (state.isRenderingHistogram()) {
        state.set(State::pendingHistogramUpdateKey, true);
        return VideoEffect::none();
    }
    state.set(State::isRenderingHistogramKey, true);
    const auto asset = state.asset();
    const auto composition = currentComposition(state);
    const MediaTime time = MediaTime::makeWithSeconds(state.videoPosition(), 600);
    const auto client = dependency<VideoEditorClientKey>();
    return VideoEffect::run([client, asset, composition, time](Send<Action> send, std::stop_token) {
               if (asset && time.isValid()) {
                   if (auto histogram = client.stillHistogram(*asset, composition, time))
                       send(va::panel{pa::histogramUpdated{std::move(*histogram)}});
               }
               send(va::histogramRenderFinished{});
           })
        .cancellable(CancelID::colorHistogram);
}

VideoEffect playerShouldPlay(State& state) {
    if (!state.autoplays()) return sendNow(va::playerReady{});
    const auto clock = dependency<ClockKey>();
    return VideoEffect::run([clock](Send<Action> send, std::stop_token stop) {
        if (!clock->sleep(std::chrono::milliseconds(200), stop)) return;
        send(va::playerReady{});
    });
}

} // namespace tw::video_cases
