#pragma once

#include "Features/TabBar/ProjectsTab/ExportOptions/View/ProExportOptionsView.h"
#include "Fixtures.h"
#include "KitApplication.h"
#include "KitClock.h"
#include "Platform/Architecture/ManualExecutor.h"

#include <QCoreApplication>

#include <memory>
#include <vector>

namespace tw::test {

// A card over a live options store whose reducer also keeps every action it
// was sent, on a main executor the test steps by hand.
struct OptionsCardHarness {
    using Action = ExportOptionAction;
    using State = ExportOptionState;

    OptionFixture fixture;
    KitClock clock;
    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();
    std::shared_ptr<std::vector<Action>> sent = std::make_shared<std::vector<Action>>();
    std::optional<Store<State, Action>> store;
    std::unique_ptr<ProExportOptionsView> view;

    OptionsCardHarness() { kitApplication(); }

    // The state a probed 1080p clip leaves, on the chosen tab.
    State probedState(ExportOptionsTab tab) {
        State state = fixture.makeState();
        (void)ExportOptionReducer{}.reduce(state, Action{export_option_action::sourceProbed{hdSource()}});
        state.set(State::tabKey, tab);
        return state;
    }

    void open(State state) {
        Reducer<State, Action> recording([sent = sent](State& s, const Action& a) {
            sent->push_back(a);
            return ExportOptionReducer{}.reduce(s, a);
        });
        store.emplace(std::move(state), std::move(recording),
                      StoreOptions{.executor = main, .dependencies = fixture.options().dependencies});
        view = std::make_unique<ProExportOptionsView>(*store, nullptr, clock.scheduler);
        view->resize(420, 900);
        view->show();
        settle();
        sent->clear();
    }

    // Handles what was sent, lets effects finish, and redraws.
    void settle() {
        main->runUntil([&] { return !store->hasEffectsInFlight(); });
        KitClock::flush();
        main->runUntilIdle();
        KitClock::flush();
    }

    template <class Case>
    std::vector<Case> sentOf() const {
        std::vector<Case> found;
        for (const Action& a : *sent)
            if (auto* c = std::get_if<Case>(&a)) found.push_back(*c);
        return found;
    }

    const State& state() const { return store->state(); }
};

} // namespace tw::test
