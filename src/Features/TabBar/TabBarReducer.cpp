#include "Features/TabBar/TabBarReducer.h"

#include "Platform/Architecture/BindingReducer.h"
#include "Platform/Architecture/CasePath.h"
#include "Platform/Architecture/Scope.h"

namespace tw {

namespace {

using Feature = TabBarReducer;
using State = Feature::State;
using Action = Feature::Action;

struct OwnStep {
    Effect<Action> reduce(State& state, const Action& action) const {
        if (const auto* selected = extract<Feature::tabSelected>(action)) {
            state.set(State::selectedTabKey, selected->value);
            return Effect<Action>::none();
        }
        if (const auto* update = extract<Feature::receivedVersionUpdate>(action)) {
            state.set(State::isVersionUpdateKey, update->value);
            // At once, so the projects feature has its flag (and what's new) before the tab bar shows.
            return Effect<Action>::send(
                Action{Feature::projects{ProjectsReducer::Action{ProjectsActions::versionUpdate{update->value}}}});
        }
        return Effect<Action>::none();
    }
};

} // namespace

Reducer<State, Action> TabBarReducer::body() {
    return combine<State, Action>(
        BindingReducer<State, Action>{},
        scope<State, Action>(State::projectsKey, ChildPath(&Feature::projects::action), ProjectsReducer{}),
        scope<State, Action>(State::settingsKey, ChildPath(&Feature::settings::action), SettingsReducer::body()),
        OwnStep{});
}

Effect<Action> TabBarReducer::reduce(State& state, const Action& action) const {
    static const Reducer<State, Action> composed = body();
    return composed.reduce(state, action);
}

} // namespace tw
