#pragma once

#include "../../Domain/State/PanelTestSupport.h"
#include "../PanelViewTesting.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"
#include "Platform/Architecture/ManualExecutor.h"
#include "Platform/Architecture/Store.h"

#include <chrono>
#include <thread>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tw::test {

// A real store with the panel reducer on a hand-stepped main executor. Screens
// get `panelStore()`, a view of it that logs every action they send (and only
// those: what effects send is not theirs). Bindings the test sends set their
// field directly, the way the reducer's own writes would, so a test moves the
// state where it needs it.
struct ToolPanelHarness {
    using State = PanelReducer::State;
    using Action = PanelReducer::Action;
    using PanelStore = Store<State, Action>;

    PanelTestLoader loader;
    KitClock clock;
    HapticsRecorder haptics;
    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();
    std::shared_ptr<std::vector<Action>> sent = std::make_shared<std::vector<Action>>();
    std::optional<PanelStore> store;

    explicit ToolPanelHarness(bool video = false) {
        kitApplication();
        State state = video ? videoState(loader.loader()) : photoState(loader.loader(), imageProject(), 1600, 900);
        Reducer<State, Action> reducer([](State& s, const Action& a) {
            if (auto* binding = tw::get_if<PanelActions::binding>(&a)) {
                binding->apply(s);
                return Effect<Action>::none();
            }
            return PanelReducer{}.reduce(s, a);
        });
        store.emplace(std::move(state), std::move(reducer), StoreOptions{.executor = main});
    }

    // An effect still running (a preview render) holds the store and uses the
    // loader: it finishes before either goes.
    ~ToolPanelHarness() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (store && store->hasEffectsInFlight() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }

    const State& state() const { return store->state(); }

    PanelStore panelStore() const {
        return store->scope<State, Action>([](const State& s) -> const State& { return s; },
                                           [sent = sent](Action a) {
                                               sent->push_back(a);
                                               return a;
                                           });
    }

    template <class Key>
    void set(Key key, typename Key::Value value) {
        store->send(Action{PanelActions::binding::set(key, std::move(value))});
        settle();
    }

    void send(Action action) {
        store->send(std::move(action));
        settle();
    }

    void settle() {
        // Effects may still be running (renders, saves): what they send does
        // not concern the screens, and the store joins them when it goes.
        for (int i = 0; i < 3; ++i) {
            main->runUntilIdle();
            KitClock::flush();
        }
    }

    std::vector<std::string> sentNames() const {
        std::vector<std::string> names;
        for (const Action& a : *sent) names.emplace_back(caseNameOf(a));
        return names;
    }

    template <class Case>
    std::vector<Case> sentOf() const {
        std::vector<Case> found;
        for (const Action& a : *sent)
            if (auto* c = tw::get_if<Case>(&a)) found.push_back(*c);
        return found;
    }

    void clearSent() {
        sent->clear();
        haptics.impacts->clear();
    }
};

} // namespace tw::test
