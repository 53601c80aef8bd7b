#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoReducer.h"

#include "Features/TabBar/ProjectsTab/ExportOptions/Domain/ExportOptionReducer.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoReducerCases.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"
#include "Platform/Architecture/BindingReducer.h"
#include "Platform/Architecture/Presentation.h"
#include "Platform/Architecture/Scope.h"

namespace tw {

namespace {

using namespace video_cases;

struct Core {
    VideoEffect reduce(State& state, const Action& action) const {
        return tw::visit([&](const auto& payload) { return handle(state, payload); }, action);
    }
};

// The alert has no reducer: a button press or a dismissal clears it before
// the editor's own cases see the action.
struct AlertStage {
    VideoEffect reduce(State& state, const Action& action) const {
        if (is<va::alert>(action) && state.alert().isPresented())
            state.modify(State::alertKey, [](State::Alert& alert) { alert.dismiss(); });
        return VideoEffect::none();
    }
};

// After every panel action: the trim goes to the player, and a stabilisation
// scan holds playback for as long as it runs.
struct PanelFollowUp {
    VideoEffect reduce(State& state, const Action& action) const {
        if (!is<va::panel>(action)) return VideoEffect::none();
        reconcileTrim(state);
        pauseForScan(state);
        return VideoEffect::none();
    }

    static void pauseForScan(State& state) {
        const bool scanning = state.panelState().stabilizationProgress().has_value();
        const bool paused = !state.scanPausedItem.expired();
        if (scanning && !paused) {
            state.scanPausedItem = state.item();
            state.resumesAfterScan = state.shouldPlay();
            if (state.shouldPlay()) {
                state.set(State::shouldPlayKey, false);
                state.filteredPlayer()->pause();
                state.pauseDisplayLink();
            }
        } else if (!scanning && paused) {
            const bool sameItem = state.scanPausedItem.lock() == state.item();
            state.scanPausedItem.reset();
            if (state.resumesAfterScan && sameItem && !state.shouldPlay()) {
                state.resumesAfterScan = false;
                state.set(State::shouldPlayKey, true);
                state.resumePreview();
            }
        }
    }
};

Reducer<State, Action> makeBody() {
    auto withSheet = presentation<State, Action>(Core{}, State::exportOptionsKey,
                                                 ChildPath(&va::exportOptions::action), ExportOptionReducer{});
    return combine<State, Action>(BindingReducer<State, Action>{},
                                  scope<State, Action>(State::panelStateKey, ChildPath(&va::panel::action),
                                                       PanelReducer{}),
                                  AlertStage{}, std::move(withSheet), PanelFollowUp{});
}

} // namespace

Effect<VideoReducer::Action> VideoReducer::reduce(State& state, const Action& action) const {
    static const Reducer<State, Action> body = makeBody();
    return body.reduce(state, action);
}

namespace video_cases {

MediaTime seekTime(double seconds) { return MediaTime::makeWithSeconds(seconds, kSeekTimescale); }

MediaTime clampToRange(const MediaTime& time, const MediaTimeRange& range) {
    if (MediaTime::compare(time, range.start) < 0) return range.start;
    if (MediaTime::compare(time, range.end()) > 0) return range.end();
    return time;
}

VideoEffect sendNow(Action action) { return VideoEffect::send(std::move(action)); }

VideoEffect sendPanel(PanelReducerAction action) { return sendNow(va::panel{std::move(action)}); }

} // namespace video_cases

} // namespace tw
