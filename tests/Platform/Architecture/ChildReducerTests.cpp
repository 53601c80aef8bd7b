/*
 * Checks that child features work inside a parent, with children held in an optional, in rows, on
 * a stack and in a presentation. The same counting child fills the four slots, and body() wraps
 * the parent's own reducer in one layer for each. Child actions reach the child before the
 * parent's core, which logs the state it finds, so the log reveals the order. Time comes from a
 * clock that the tests advance by hand, so work can be cut off while it sleeps and its late action
 * must then stay away.
 */
#include "FailureCapture.h"

#include "Platform/Architecture/BindingReducer.h"
#include "Platform/Architecture/ForEach.h"
#include "Platform/Architecture/ForEachStack.h"
#include "Platform/Architecture/IfLet.h"
#include "Platform/Architecture/ObservableState.h"
#include "Platform/Architecture/Presentation.h"
#include "Platform/Architecture/TestStore.h"
#include "Platform/Collections/IdentifiedArray.h"
#include "Platform/Dependencies/ClockKey.h"
#include "Platform/Dependencies/TestClock.h"

#include <gtest/gtest.h>

#include <variant>

using namespace std::chrono_literals;

namespace {

// A child that counts, and on `startWork` reports `workDone` after a second.
namespace counter {

struct State {
    int id = 0;
    int count = 0;
    friend bool operator==(const State&, const State&) = default;
};
struct increment {};
struct startWork {};
struct workDone {};
struct echo {};
using Action = std::variant<increment, startWork, workDone, echo>;
// One value serves the whole feature, so two rows or stack elements stay apart only if the layers
// add their own identity to it.
enum class CancelID { work };

struct Feature {
    // echo changes nothing itself and counts through the increment it sends back. startWork leaves
    // the state alone too, sleeps for a second on the injected clock and then reports workDone.
    tw::Effect<Action> reduce(State& state, const Action& action) const {
        using Effect = tw::Effect<Action>;
        if (tw::is<increment>(action)) ++state.count;
        if (tw::is<echo>(action)) return Effect::send(Action{increment{}});
        if (tw::is<startWork>(action))
            // The same id in every row: rows must still not cancel each other.
            return Effect::run([clock = tw::dependency<tw::ClockKey>()](tw::Send<Action> send, std::stop_token stop) {
                       (void)clock->sleep(1s, stop);
                       send(Action{workDone{}}); // even when cancelled: the layer must drop it
                   })
                .cancellable(CancelID::work, true);
        return Effect::none();
    }
};

} // namespace counter

// A parent with one child in each kind of slot.
namespace parent {

struct State {
    std::optional<counter::State> child;
    tw::IdentifiedArray<counter::State> rows;
    tw::StackState<counter::State> path;
    tw::PresentationState<counter::State> sheet;
    TW_TRACKED(double, intensity, 0);
    // What the parent saw of its children when it handled their actions.
    std::vector<std::string> log;
    friend bool operator==(const State&, const State&) = default;
    TW_OBSERVABLE_STATE();
};

struct child { counter::Action action; };
struct rows { tw::IdentifiedAction<int, counter::Action> action; };
struct path { tw::StackAction<counter::State, counter::Action> action; };
struct sheet { tw::PresentationAction<counter::Action> action; };
struct removeRow { int id; };
using Action = std::variant<child, rows, path, sheet, removeRow, tw::BindingAction<State>>;

struct Core {
    // The log lines carry the state as it is when the core runs, so their wording shows whether a
    // layer acted before or after it.
    tw::Effect<Action> reduce(State& state, const Action& action) const {
        // A count of -1 marks an increment that arrived with no child present.
        if (const auto* c = tw::extract<child>(action); c && tw::is<counter::increment>(c->action))
            state.log.push_back("child count " + std::to_string(state.child ? state.child->count : -1));
        if (const auto* s = tw::extract<sheet>(action); s && std::holds_alternative<tw::Dismiss>(s->action))
            state.log.push_back(std::string("dismiss with sheet ") + (state.sheet ? "present" : "absent"));
        if (const auto* p = tw::extract<path>(action); p && std::holds_alternative<tw::StackPopFrom>(p->action))
            state.log.push_back("pop with " + std::to_string(state.path.size()) + " elements");
        // Removes the row and does nothing about its running effect; cancelling that is left to
        // the forEach layer.
        if (const auto* r = tw::extract<removeRow>(action)) state.rows.remove(r->id);
        if (const auto* b = tw::extract<tw::BindingAction<State>>(action); b && b->is(State::intensityKey))
            state.log.push_back("bound intensity " + std::to_string(state.intensity()));
        return tw::Effect<Action>::none();
    }
};

// Wraps from the inside out: Core first, then the layers for the optional, the rows, the stack and
// the sheet. A layer is given the member that holds the child state, the case that carries its
// actions and the child's reducer. BindingReducer comes first in combine, so that the field is
// written by the time the core logs it.
tw::Reducer<State, Action> body() {
    using tw::ChildPath;
    auto withChild = tw::ifLet<State, Action>(Core{}, &State::child, ChildPath(&child::action), counter::Feature{});
    auto withRows = tw::forEach<State, Action>(withChild, &State::rows, ChildPath(&rows::action), counter::Feature{});
    auto withPath = tw::forEachStack<State, Action>(withRows, &State::path, ChildPath(&path::action), counter::Feature{});
    auto withSheet = tw::presentation<State, Action>(withPath, &State::sheet, ChildPath(&sheet::action), counter::Feature{});
    return tw::combine<State, Action>(tw::BindingReducer<State, Action>{}, withSheet);
}

Action toChild(counter::Action a) { return Action{child{std::move(a)}}; }
Action toRow(int id, counter::Action a) { return Action{rows{{id, std::move(a)}}}; }
Action toElement(tw::StackElementID id, counter::Action a) {
    return Action{path{tw::StackElementAction<counter::Action>{id, std::move(a)}}};
}
Action toSheet(counter::Action a) { return Action{sheet{tw::Presented<counter::Action>{std::move(a)}}}; }

} // namespace parent

struct Fixture {
    // Declared before store, whose constructor is given a lambda that reads clock through this;
    // the order makes sure that the clock exists by then.
    std::shared_ptr<tw::TestClock> clock = std::make_shared<tw::TestClock>();
    tw::TestStore<parent::State, parent::Action> store;

    explicit Fixture(parent::State initial)
        : store(std::move(initial), parent::body(),
                {.dependencies = [this](auto& d) { d.template set<tw::ClockKey>(clock); }}) {}
};

TEST(ChildReducers, ChildHandlesItsActionBeforeTheParent) {
    parent::State initial;
    initial.child = counter::State{};
    Fixture f(initial);
    f.store.send(parent::toChild(counter::increment{}), [](auto& s) {
        s.child->count = 1;
        s.log.push_back("child count 1"); // the parent saw the child's change already
    });
}

TEST(ChildReducers, ChildEffectActionsComeBackWrappedInTheParentsCase) {
    parent::State initial;
    initial.child = counter::State{};
    initial.rows.append(counter::State{.id = 4});
    Fixture f(initial);
    // No change is expected from echo itself; the count moves when its increment comes back as a
    // child action.
    f.store.send(parent::toChild(counter::echo{}));
    f.store.receive<parent::child>([](const parent::child& c) { return tw::is<counter::increment>(c.action); },
                                   [](auto& s) {
                                       s.child->count = 1;
                                       s.log.push_back("child count 1");
                                   });
    f.store.send(parent::toRow(4, counter::startWork{}));
    // Lets the sleep in startWork run out, as test time stands still until it is advanced.
    f.clock->advance(1s);
    f.store.receive<parent::rows>(
        [](const parent::rows& r) { return r.action.id == 4 && tw::is<counter::workDone>(r.action.action); });
}

TEST(ChildReducers, RowsKeepTheirOwnCancellationAndARemovedRowsEffectIsCancelled) {
    parent::State initial;
    initial.rows = {counter::State{.id = 1}, counter::State{.id = 2}, counter::State{.id = 3}};
    Fixture f(initial);
    // The three starts share CancelID::work, and a later one must not end those before it.
    for (int id : {1, 2, 3}) f.store.send(parent::toRow(id, counter::startWork{}));
    f.store.send(parent::Action{parent::removeRow{2}}, [](auto& s) { s.rows.remove(2); });
    f.clock->advance(1s);
    // Rows 1 and 3 share the cancel id and both finish; row 2's late send was dropped.
    for (int id : {1, 3})
        f.store.receive<parent::rows>([id](const parent::rows& r) { return r.action.id == id; });
}

TEST(ChildReducers, PoppingAStackElementCancelsItsEffects) {
    Fixture f(parent::State{});
    f.store.send(parent::Action{parent::path{tw::StackPush<counter::State>{counter::State{.id = 1}}}},
                 [](auto& s) { s.path.push(counter::State{.id = 1}); });
    f.store.send(parent::Action{parent::path{tw::StackPush<counter::State>{counter::State{.id = 2}}}},
                 [](auto& s) { s.path.push(counter::State{.id = 2}); });
    // Read back from the state after both pushes: ids[0] is the lower element and ids[1] the top
    // one.
    const auto ids = f.store.state().path.ids();
    f.store.send(parent::toElement(ids[0], counter::startWork{}));
    f.store.send(parent::toElement(ids[1], counter::startWork{}));
    // Popping from ids[1] takes away the top element and leaves ids[0] with its work still
    // running.
    f.store.send(parent::Action{parent::path{tw::StackPopFrom{ids[1]}}}, [](auto& s) {
        s.log.push_back("pop with 2 elements"); // the parent saw the element still there
        s.path.popLast();
    });
    f.clock->advance(1s);
    f.store.receive<parent::path>([&](const parent::path& p) {
        const auto* e = std::get_if<tw::StackElementAction<counter::Action>>(&p.action);
        return e && e->id == ids[0];
    });
    // The finished effect and the cancelled one must both be gone, not merely silent.
    EXPECT_EQ(f.store.effectsInFlight(), 0u);
}

TEST(ChildReducers, DismissingAPresentationCancelsItsEffects) {
    parent::State initial;
    initial.sheet.present(counter::State{.id = 9});
    Fixture f(initial);
    f.store.send(parent::toSheet(counter::startWork{}));
    // The core runs before the sheet is cleared, so it logs the sheet as present.
    f.store.send(parent::Action{parent::sheet{tw::Dismiss{}}}, [](auto& s) {
        s.log.push_back("dismiss with sheet present");
        s.sheet.dismiss();
    });
    f.clock->advance(1s);
    // No receive comes before this, as the dismissed child's workDone must not arrive.
    EXPECT_EQ(f.store.effectsInFlight(), 0u);
}

TEST(ChildReducers, RemovingAnOptionalChildCancelsItsEffects) {
    struct State {
        std::optional<counter::State> child;
        bool operator==(const State&) const = default;
    };
    struct childCase { counter::Action action; };
    struct close {};
    using Action = std::variant<childCase, close>;
    // The parent's own close action clears the child here, with no action addressed to the child,
    // so the ifLet layer has to notice that the state went from present to empty.
    auto reducer = tw::ifLet<State, Action>(
        [](State& s, const Action& a) {
            if (tw::is<close>(a)) s.child.reset();
            return tw::Effect<Action>::none();
        },
        &State::child, tw::ChildPath(&childCase::action), counter::Feature{});
    auto clock = std::make_shared<tw::TestClock>();
    tw::TestStore<State, Action> store(State{counter::State{}}, reducer,
                                       {.dependencies = [&](auto& d) { d.template set<tw::ClockKey>(clock); }});
    store.send(Action{childCase{counter::startWork{}}});
    store.send(Action{close{}}, [](State& s) { s.child.reset(); });
    // The second is over but no receive follows, as workDone is not expected from a child that is
    // gone.
    clock->advance(1s);
}

TEST(ChildReducers, BindingWritesTheFieldBeforeTheFeatureSeesIt) {
    Fixture f(parent::State{});
    f.store.send(parent::Action{tw::BindingAction<parent::State>::set(parent::State::intensityKey, 0.75)},
                 [](auto& s) {
                     s.set(parent::State::intensityKey, 0.75);
                     // std::to_string prints six decimals, hence 0.750000. Had the field been
                     // written after the core ran, the line would show the initial 0.000000.
                     s.log.push_back("bound intensity 0.750000");
                 });
}

} // namespace
