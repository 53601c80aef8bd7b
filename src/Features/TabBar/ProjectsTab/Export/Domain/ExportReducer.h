#pragma once

#include "Features/TabBar/ProjectsTab/Export/Domain/ExportAction.h"
#include "Features/TabBar/ProjectsTab/Export/Domain/ExportState.h"
#include "Platform/Architecture/Effect.h"
#include "Platform/Architecture/Reducer.h"

#include <string_view>

namespace tw {

// The single-item export flow: saves the photo, or renders and saves the video,
// turns failures into alerts, copies the tag caption and releases the render
// resources whenever an export ends or the flow is left. The presenting feature
// closes the flow itself on `navigateBack` and `navigateToProjects`.
struct ExportReducer {
    using State = ExportState;
    using Action = ExportAction;

    static constexpr std::string_view kCopyTag = "@tintwellapp #tintwell";

    // The binding reducer, then the flow with its alert attached.
    static Reducer<State, Action> body();

    // The flow alone, without bindings or the alert's presentation.
    Effect<Action> reduce(State& state, const Action& action) const;
};

} // namespace tw
