#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducer.h"
#include "Features/TabBar/Settings/SettingsReducer.h"
#include "Features/TabBar/TabPage.h"
#include "Platform/Architecture/BindingAction.h"
#include "Platform/Architecture/ObservableState.h"
#include "Platform/Architecture/Reducer.h"
#include "Platform/Foundation/UUID.h"

#include <variant>

namespace tw {

// The main flow: which page is shown, the projects and profile features
// beneath, and the launch's version signal passed on to the projects feature
// (which presents what's new for it). It reacts to no action of either child.
struct TabBarReducer {
    struct State {
        // Over the standard defaults, the keychain's user id and the main bundle.
        State() = default;
        State(ProjectsReducer::State projects, SettingsReducer::State settings)
            : projectsStorage_{std::move(projects)}, settingsStorage_{std::move(settings)} {}

        TW_TRACKED(TabPage, selectedTab, TabPage::projects);
        TW_TRACKED(ProjectsReducer::State, projects, ProjectsReducer::State());
        TW_TRACKED(SettingsReducer::State, settings);
        TW_TRACKED(bool, isVersionUpdate, false);
        TW_OBSERVABLE_STATE();
    };

    using binding = BindingAction<State>;
    struct tabSelected {
        TabPage value = TabPage::projects;
    };
    struct projects {
        ProjectsReducer::Action action;
    };
    struct settings {
        SettingsReducer::Action action;
    };
    struct receivedVersionUpdate {
        bool value = false;
    };
    using Action = std::variant<binding, tabSelected, projects, settings, receivedVersionUpdate>;

    // A new id each time one is made: two reducers are equal only as the same value.
    UUID id = UUID::random();
    friend bool operator==(const TabBarReducer& a, const TabBarReducer& b) { return a.id == b.id; }

    // Binding, then projects, then settings, then the tab bar's own step.
    static Reducer<State, Action> body();
    Effect<Action> reduce(State& state, const Action& action) const;
};

} // namespace tw
