#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportReducer.h"

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchClipRun.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportEffects.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/Core/HapticsClient.h"

#include <algorithm>

namespace tw {

namespace {

namespace act = batch_export_action;
using State = BatchExportState;
using Action = BatchExportAction;
using RunEffect = Effect<Action>;
using Phase = State::Phase;
using After = State::AfterCurrentClip;
using Status = BatchExportClip::Status;
using CancelID = BatchExportReducer::CancelID;

void haptic(ImpactFeedbackStyle style) { dependency<HapticsClientKey>().generateFeedback(style); }

void setStatus(State& state, const UUID& id, Status status) {
    if (!state.clips().contains(id)) return;
    state.modify(State::clipsKey, [&](State::Clips& clips) { clips[id].status = std::move(status); });
}

const BatchExportClip* currentClip(const State& state, const UUID& id) {
    if (state.currentID() != id) return nullptr;
    return state.clips().find(id);
}

const BatchExportClip* currentClip(const State& state) {
    return state.currentID() ? state.clips().find(*state.currentID()) : nullptr;
}

RunEffect beginRun(State& state) {
    state.set(State::phaseKey, Phase::running);
    // The screen is kept awake before the first item starts: run side by side,
    // a quick run could end (and let the screen sleep) before this took hold,
    // leaving it awake after the run.
    return RunEffect::concatenate(
        BatchExportEffects::keepAwake(true),
        RunEffect::merge(BatchExportEffects::lifecycle().cancellable(CancelID::lifecycle, true),
                         RunEffect::send(Action{act::startNext{}})));
}

RunEffect finishRun(State& state) {
    state.set(State::phaseKey, Phase::finished);
    state.set(State::currentIDKey, std::nullopt);
    const bool succeeded = state.failedCount() == 0 && state.doneCount() > 0;
    return RunEffect::merge(RunEffect::cancel(CancelID::lifecycle), BatchExportEffects::finished(succeeded));
}

RunEffect stopRun(State& state) {
    if (!state.hasWaitingClip()) return finishRun(state);
    state.set(State::phaseKey, Phase::stopped);
    state.set(State::currentIDKey, std::nullopt);
    return RunEffect::merge(RunEffect::cancel(CancelID::lifecycle), BatchExportEffects::keepAwake(false));
}

RunEffect startNext(State& state) {
    if (state.phase() != Phase::running || state.currentID()) return RunEffect::none();
    if (const auto after = state.afterCurrentClip()) {
        state.set(State::afterCurrentClipKey, std::nullopt);
        if (*after == After::stop) return stopRun(state);
        state.set(State::phaseKey, Phase::paused);
        return RunEffect::none();
    }
    const auto& clips = state.clips();
    const auto next = std::ranges::find_if(
        clips, [](const BatchExportClip& c) { return c.isIncluded && c.status.kind == Status::Kind::waiting; });
    if (next == clips.end()) return finishRun(state);
    const BatchExportClip clip = *next;
    state.set(State::currentIDKey, clip.id());
    return BatchClipRun::effect(clip, state.intent(), state.encoders).cancellable(CancelID::clip, true);
}

RunEffect stop(State& state) {
    const BatchExportClip* current = currentClip(state);
    if (current && current->status.kind == Status::Kind::saving) {
        state.set(State::afterCurrentClipKey, After::stop);
        return RunEffect::none();
    }
    if (current) setStatus(state, current->id(), Status::waiting());
    state.set(State::currentIDKey, std::nullopt);
    RunEffect stopped = stopRun(state);
    return RunEffect::merge(RunEffect::cancel(CancelID::clip), std::move(stopped));
}

RunEffect interrupted(State& state, const act::clipInterrupted& a) {
    if (!currentClip(state, a.id)) return RunEffect::none();
    state.set(State::currentIDKey, std::nullopt);
    std::int64_t count = 0;
    state.modify(State::clipsKey, [&](State::Clips& clips) { count = ++clips[a.id].interruptions; });
    if (count >= BatchExportReducer::kInterruptionLimit) {
        setStatus(state, a.id, Status::failed(localized("batch.export.error_interrupted")));
        return RunEffect::send(Action{act::startNext{}});
    }
    setStatus(state, a.id, Status::waiting());
    if (!a.appIsActive) {
        state.set(State::phaseKey, Phase::paused);
        return RunEffect::none();
    }
    return BatchExportEffects::startNextAfter(BatchExportReducer::kInterruptionRetryDelay);
}

RunEffect enteredBackground(State& state) {
    if (state.phase() != Phase::running || !state.currentID()) return RunEffect::none();
    const BatchExportClip* current = currentClip(state);
    if (current && current->status.kind == Status::Kind::saving) {
        if (!state.afterCurrentClip()) state.set(State::afterCurrentClipKey, After::pause);
        return RunEffect::none();
    }
    setStatus(state, *state.currentID(), Status::waiting());
    state.set(State::currentIDKey, std::nullopt);
    state.set(State::phaseKey, Phase::paused);
    return RunEffect::cancel(CancelID::clip);
}

RunEffect becameActive(State& state) {
    if (state.afterCurrentClip() == After::pause) state.set(State::afterCurrentClipKey, std::nullopt);
    if (state.phase() != Phase::paused) return RunEffect::none();
    state.set(State::phaseKey, Phase::running);
    return RunEffect::send(Action{act::startNext{}});
}

RunEffect retryFailed(State& state) {
    state.modify(State::clipsKey, [](State::Clips& clips) {
        for (BatchExportClip& clip : clips) {
            if (!clip.isIncluded || clip.status.kind != Status::Kind::failed) continue;
            clip.status = Status::waiting();
            clip.interruptions = 0;
        }
    });
    return beginRun(state);
}

RunEffect selectAll(State& state) {
    if (state.clips().empty()) return RunEffect::none();
    const bool allIncluded = std::ranges::all_of(state.clips(), &BatchExportClip::isIncluded);
    state.modify(State::clipsKey, [&](State::Clips& clips) {
        for (BatchExportClip& clip : clips) clip.isIncluded = !allIncluded;
    });
    return RunEffect::none();
}

RunEffect opening(const State& state) {
    std::vector<ProjectData> videos;
    for (const BatchExportClip& clip : state.clips())
        if (clip.isVideo()) videos.push_back(clip.project);
    return BatchExportEffects::opening(std::move(videos));
}

template <class Key, class Value>
RunEffect choose(State& state, Key key, const Value& value, ImpactFeedbackStyle style) {
    if (Key::read(state) == value) return RunEffect::none();
    state.set(key, value);
    haptic(style);
    return RunEffect::none();
}

RunEffect optionAction(State& state, const Action& action) {
    if (const auto* a = tw::get_if<act::tabSelected>(&action)) {
        if (a->tab == ExportOptionsTab::pro && !state.isVideoBatch()) return RunEffect::none();
        return choose(state, State::tabKey, a->tab, ImpactFeedbackStyle::light);
    }
    if (const auto* a = tw::get_if<act::capSelected>(&action))
        return choose(state, State::capKey, a->cap, ImpactFeedbackStyle::rigid);
    if (const auto* a = tw::get_if<act::codecSelected>(&action))
        return choose(state, State::codecKey, a->codec, ImpactFeedbackStyle::rigid);
    const auto& level = tw::get<act::bitrateLevelSelected>(action);
    return choose(state, State::bitrateLevelKey, level.level, ImpactFeedbackStyle::rigid);
}

RunEffect clipToggled(State& state, const act::clipToggled& a) {
    if (state.phase() != Phase::options) return RunEffect::none();
    if (state.clips().contains(a.id))
        state.modify(State::clipsKey, [&](State::Clips& clips) { clips[a.id].isIncluded = !clips[a.id].isIncluded; });
    haptic(ImpactFeedbackStyle::light);
    return RunEffect::none();
}

RunEffect exportTapped(const State& state) {
    if (state.phase() != Phase::options || state.includedClips().empty() || !state.hasEnoughSpace())
        return RunEffect::none();
    return BatchExportEffects::libraryAccess();
}

RunEffect libraryAccessResolved(State& state, bool granted) {
    if (state.phase() != Phase::options) return RunEffect::none();
    if (granted) return beginRun(state);
    state.set(State::showsLibraryAccessAlertKey, true);
    return RunEffect::none();
}

RunEffect sourceProbed(State& state, const act::sourceProbed& a) {
    if (!state.clips().contains(a.id)) return RunEffect::none();
    state.modify(State::clipsKey, [&](State::Clips& clips) {
        clips[a.id].source = a.source;
        clips[a.id].isProbed = true;
    });
    return RunEffect::none();
}

RunEffect clipFinished(State& state, const UUID& id, std::optional<Status> failure) {
    if (!currentClip(state, id)) return RunEffect::none();
    setStatus(state, id, failure ? std::move(*failure) : Status::done());
    state.set(State::currentIDKey, std::nullopt);
    return RunEffect::send(Action{act::startNext{}});
}

RunEffect clipStep(State& state, const Action& action) {
    if (const auto* cooling = tw::get_if<act::clipCoolingDown>(&action)) {
        if (currentClip(state, cooling->id)) setStatus(state, cooling->id, Status::coolingDown());
    } else if (const auto* progress = tw::get_if<act::clipProgress>(&action)) {
        const BatchExportClip* clip = currentClip(state, progress->id);
        if (clip && clip->status.kind != Status::Kind::saving)
            setStatus(state, progress->id, Status::exporting(progress->fraction));
    } else if (const auto* saving = tw::get_if<act::clipSaving>(&action)) {
        if (currentClip(state, saving->id)) setStatus(state, saving->id, Status::saving());
    } else if (const auto* finished = tw::get_if<act::clipFinished>(&action)) {
        return clipFinished(state, finished->id, std::nullopt);
    } else if (const auto* failed = tw::get_if<act::clipFailed>(&action)) {
        return clipFinished(state, failed->id, Status::failed(failed->message));
    }
    return RunEffect::none();
}

RunEffect close() {
    return RunEffect::merge(RunEffect::cancel(CancelID::clip), RunEffect::cancel(CancelID::lifecycle),
                            BatchExportEffects::keepAwake(false),
                            RunEffect::send(Action{act::delegate{act::dismissed{}}}));
}

} // namespace

Effect<BatchExportAction> BatchExportReducer::reduce(State& state, const Action& action) const {
    return tw::visit(
        [&](const auto& a) -> RunEffect {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, act::onAppear>) return opening(state);
            else if constexpr (std::is_same_v<A, act::refreshDiskSpace>) return BatchExportEffects::diskSpace();
            else if constexpr (std::is_same_v<A, act::diskSpaceLoaded>) state.set(State::freeDiskSpaceKey, a.bytes);
            else if constexpr (std::is_same_v<A, act::sourceProbed>) return sourceProbed(state, a);
            else if constexpr (std::is_same_v<A, act::tabSelected> || std::is_same_v<A, act::capSelected> ||
                               std::is_same_v<A, act::codecSelected> || std::is_same_v<A, act::bitrateLevelSelected>)
                return optionAction(state, action);
            else if constexpr (std::is_same_v<A, act::clipToggled>) return clipToggled(state, a);
            else if constexpr (std::is_same_v<A, act::selectAllTapped>) return selectAll(state);
            else if constexpr (std::is_same_v<A, act::exportTapped>) return exportTapped(state);
            else if constexpr (std::is_same_v<A, act::libraryAccessResolved>)
                return libraryAccessResolved(state, a.granted);
            else if constexpr (std::is_same_v<A, act::libraryAccessAlertDismissed>)
                state.set(State::showsLibraryAccessAlertKey, false);
            else if constexpr (std::is_same_v<A, act::startNext>) return startNext(state);
            else if constexpr (std::is_same_v<A, act::clipInterrupted>) return interrupted(state, a);
            else if constexpr (std::is_same_v<A, act::stopTapped>) return stop(state);
            else if constexpr (std::is_same_v<A, act::continueTapped>) {
                if (state.phase() == Phase::stopped) return beginRun(state);
            } else if constexpr (std::is_same_v<A, act::retryFailedTapped>) return retryFailed(state);
            else if constexpr (std::is_same_v<A, act::closeTapped>) return close();
            else if constexpr (std::is_same_v<A, act::appDidEnterBackground>) return enteredBackground(state);
            else if constexpr (std::is_same_v<A, act::appDidBecomeActive>) return becameActive(state);
            else if constexpr (std::is_same_v<A, act::delegate>) return RunEffect::none();
            else return clipStep(state, action);
            return RunEffect::none();
        },
        action);
}

} // namespace tw
