#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerAction.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"
#include "Platform/Architecture/Effect.h"

#include <array>

namespace tw {

// The editing panel that the photo and video editors embed: its state, its
// actions and its cancellation ids. The reducer body (`reduce`) is defined with
// the panel's effects, in their own translation unit.
struct PanelReducer {
    using State = PanelReducerState;
    using Action = PanelReducerAction;

    enum class CancelID {
        trimPoster,
        filterIntensity,
        effectsFilter,
        baseLogFilter,
        selectFilter,
        previewGeneration,
        colorCurves,
        histogram,
        hsl,
        colorWheels,
        masks,
        crop,
        stabilization,
    };

    Effect<Action> reduce(State& state, const Action& action) const;

    // Cancels every in-flight effect of the panel; the editors run it when they
    // load another member of a batch into the same state.
    static Effect<Action> cancelAllEffects();
    // The order in which cancelAllEffects cancels.
    static const std::array<CancelID, 13>& cancelAllOrder();
};

} // namespace tw
