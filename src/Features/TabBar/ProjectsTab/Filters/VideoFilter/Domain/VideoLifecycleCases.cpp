#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/EffectInbox.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoEditorClient.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoReducerCases.h"

#include <cmath>

namespace tw::video_cases {

namespace {

namespace pa = PanelActions;

struct Tick {};

// What the player tells the editor about the clip it plays.
enum class PlaybackEvent { ended, failed };

VideoEffect startUp(const State::SharedAsset& asset) {
    const auto client = dependency<VideoEditorClientKey>();
    return VideoEffect::run([client, asset](Send<Action> send, std::stop_token) {
        if (!asset) return;
        const auto duration = client.loadDuration(*asset);
        if (!duration) return;
        send(va::receiveDuration{duration->seconds()});
        auto snapper = client.makeSnapper(*asset, *duration);
        send(va::panel{pa::trimFileInfoLoaded{*duration, std::move(snapper)}});
        send(va::videoQualityBinding{});
        send(va::calculateAspectRatio{});
        send(va::videoEndedBinding{});
        send(va::mediaServicesWereResetBinding{});
    });
}

va::aspectRatioCalculated shapeOf(std::optional<VideoSize> shown) {
    const VideoSize size = shown.value_or(VideoSize{1, 1});
    const double ratio = size.width / size.height;
    if (std::abs(ratio) < 1) return {std::abs(ratio), VideoForm::vertical};
    return {std::abs(size.height / size.width), VideoForm::horizontal};
}

// Drops the picture and every render resource the player held.
void teardownPlayer(State& state) {
    state.filteredPlayer()->pause();
    state.set(State::shouldPlayKey, false);
    if (state.item()) state.item()->removeVideoComposition();
    state.modify(State::panelStateKey, [](PanelReducerState& p) {
        p.set(PanelReducerState::filteredCompositionKey, nullptr);
        p.set(PanelReducerState::originalCompositionKey, nullptr);
        p.currentFilteredPreview.reset();
        p.set(PanelReducerState::resizedImageKey, nullptr);
        p.set(PanelReducerState::originalImageKey, nullptr);
    });
    if (state.playerFrameObserver) state.playerFrameObserver->stopDisplayLink();
    state.filteredPlayer()->replaceCurrentItem(nullptr);
    state.set(State::availableQualitiesKey, {});
    state.releaseRenderResources();
}

} // namespace

VideoEffect qualityEffect(const State& state) {
    const auto asset = state.asset();
    const auto client = dependency<VideoEditorClientKey>();
    return VideoEffect::run([client, asset](Send<Action> send, std::stop_token) {
        send(va::videoQualityReceived{asset ? client.availableQualities(*asset) : std::vector<VideoQuality>{}});
    });
}

VideoEffect handle(State& state, const va::onAppear&) {
    if (!state.filteredPlayer()->currentItem()) return sendNow(va::returnedFromExport{});
    return startUp(state.asset());
}

VideoEffect handle(State& state, const va::videoQualityBinding&) { return qualityEffect(state); }

VideoEffect handle(State& state, const va::videoQualityReceived& qualities) {
    state.set(State::availableQualitiesKey, qualities.value);
    return VideoEffect::none();
}

VideoEffect handle(State& state, const va::calculateAspectRatio&) {
    const auto asset = state.asset();
    const auto client = dependency<VideoEditorClientKey>();
    return VideoEffect::run([client, asset](Send<Action> send, std::stop_token) {
        send(shapeOf(asset ? client.videoDisplaySize(*asset) : std::nullopt));
    });
}

VideoEffect handle(State& state, const va::aspectRatioCalculated& shape) {
    state.set(State::aspectRatioKey, shape.aspectRatio);
    state.set(State::videoFormKey, shape.videoForm);
    return VideoEffect::none();
}

VideoEffect handle(State& state, const va::receiveDuration& duration) {
    state.set(State::videoDurationKey, duration.value);
    state.modify(State::panelStateKey, [&](PanelReducerState& p) {
        p.modify(PanelReducerState::projectKey, [&](ProjectData& project) { project.videoDuration = duration.value; });
    });
    return VideoEffect::none();
}

// The end of the clip and a stop where its data cannot be decoded, in the
// order they happen.
VideoEffect handle(State& state, const va::videoEndedBinding&) {
    const auto player = state.filteredPlayer();
    return VideoEffect::run([player](Send<Action> send, std::stop_token stop) {
               const auto item = player->currentItem();
               auto inbox = std::make_shared<EffectInbox<PlaybackEvent>>();
               const auto ended = player->addEndObserver([inbox, item](const std::shared_ptr<PlayerItem>& at) {
                   if (at == item) inbox->push(PlaybackEvent::ended);
               });
               const auto failed = player->addFailureObserver([inbox, item](const std::shared_ptr<PlayerItem>& at) {
                   if (at == item) inbox->push(PlaybackEvent::failed);
               });
               while (const auto event = inbox->next(stop)) {
                   if (*event == PlaybackEvent::ended) send(va::playbackReachedEnd{});
                   else send(va::playbackFailed{});
               }
               player->removeObserver(ended);
               player->removeObserver(failed);
           })
        .cancellable(CancelID::videoEnded, true);
}

// The media layer's items have no status notifications: the status is read
// once, which is what the editor needs of a clip already made current.
VideoEffect handle(State& state, const va::videoCurrentStatusBinding&) {
    const auto player = state.filteredPlayer();
    const auto item = player->currentItem();
    if (!item) return VideoEffect::none();
    return VideoEffect::run([player, item](Send<Action> send, std::stop_token) {
               if (item->status() != PlayerItemStatus::readyToPlay) return;
               const auto current = player->currentItem();
               send(va::receiveDuration{current ? current->duration().seconds() : 0.0});
           })
        .cancellable(CancelID::videoStatus);
}

VideoEffect handle(State& state, const va::videoFrameBinding&) {
    if (!state.playerFrameObserver) return VideoEffect::none();
    const auto publisher = state.playerFrameObserver->sharedPublisher();
    return VideoEffect::run([publisher](Send<Action> send, std::stop_token stop) {
               auto inbox = std::make_shared<EffectInbox<PublishedFrame>>();
               const auto token = publisher->subscribe([inbox](const PublishedFrame& f) { inbox->push(f); });
               while (auto frame = inbox->next(stop)) {
                   send(va::receivePosition{frame->time.seconds()});
                   send(va::videoFrameReceived{frame->pixels});
               }
               publisher->cancel(token);
           })
        .cancellable(CancelID::videoFrames);
}

// One observation at a time: a new binding replaces the running one, so each
// reset leads to exactly one recovery.
VideoEffect handle(State&, const va::mediaServicesWereResetBinding&) {
    const auto client = dependency<VideoEditorClientKey>();
    return VideoEffect::run([client](Send<Action> send, std::stop_token stop) {
               auto inbox = std::make_shared<EffectInbox<Tick>>();
               auto stopObserving = client.observeMediaServicesReset([inbox] { inbox->push(Tick{}); });
               while (inbox->next(stop)) send(va::mediaServicesWereReset{});
               if (stopObserving) stopObserving();
           })
        .cancellable(CancelID::mediaServicesReset, true);
}

VideoEffect handle(State& state, const va::playerReady&) {
    if (state.autoplays()) {
        state.set(State::isLoadingKey, false);
        state.set(State::shouldPlayKey, true);
        state.filteredPlayer()->play();
        if (state.playerFrameObserver) state.playerFrameObserver->resume();
        return sendNow(va::videoFrameBinding{});
    }
    MediaTime start = MediaTime::zero;
    if (const auto range = state.playableRange()) start = range->start;
    else if (const auto& trim = state.panelState().trim()) start = trim->start;
    state.set(State::videoPositionKey, start.seconds());
    const auto player = state.filteredPlayer();
    auto seek = VideoEffect::run([player, start](Send<Action> send, std::stop_token stop) {
        if (seekAndWait(*player, start, stop)) send(va::pausedFrameShown{});
    });
    return VideoEffect::merge(sendNow(va::videoFrameBinding{}), std::move(seek));
}

VideoEffect handle(State& state, const va::didEnterBackground&) {
    state.set(State::shouldPlayKey, false);
    state.filteredPlayer()->pause();
    state.pauseDisplayLink();
    state.resumesAfterScan = false;
    return sendPanel(pa::stabilizeInterrupted{});
}

VideoEffect handle(State& state, const va::onDisappear&) {
    state.filteredPlayer()->pause();
    state.set(State::shouldPlayKey, false);
    restoreStillsReleasedForExport(state);
    ProjectData project = state.panelState().project();
    project.previewImage = state.panelState().projectPreviewImage();
    teardownPlayer(state);
    // A render cancelled here never reports its end, so the flags are cleared with it.
    state.set(State::isRenderingHistogramKey, false);
    state.set(State::pendingHistogramUpdateKey, false);
    return VideoEffect::merge(VideoEffect::cancel(CancelID::videoEnded), VideoEffect::cancel(CancelID::videoStatus),
                              VideoEffect::cancel(CancelID::videoFrames), VideoEffect::cancel(CancelID::colorHistogram),
                              VideoEffect::cancel(CancelID::mediaServicesReset), sendPanel(pa::onDisappear{}),
                              sendNow(va::projectSaved{std::move(project)}));
}

VideoEffect handle(State& state, const va::mediaServicesWereReset&) {
    dependency<VideoEditorClientKey>().resetCapabilityCache();
    return VideoEffect::merge(sendNow(va::returnedFromExport{}), qualityEffect(state));
}

} // namespace tw::video_cases
