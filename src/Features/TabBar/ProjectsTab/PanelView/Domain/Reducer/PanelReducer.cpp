#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelReducerCases.h"

#include <variant>

namespace tw {

namespace panel_cases {

template <class Case>
Effect<PanelReducer::Action> handle(PanelReducer::State&, const Case&) {
    return Effect<PanelReducer::Action>::none();
}

} // namespace panel_cases

Effect<PanelReducer::Action> PanelReducer::reduce(State& state, const Action& action) const {
    return tw::visit([&](const auto& payload) { return panel_cases::handle(state, payload); }, action);
}

} // namespace tw
