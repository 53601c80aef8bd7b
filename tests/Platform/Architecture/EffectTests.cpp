/*
 * Runs effects in a TestStore whose clock dependency is a TestClock, so a delay passes only when a
 * test advances that clock. Two small features supply the effects: a throttle whose new request
 * cancels the running one, and a timer with a repeating tick, a stop and a two-step chain. A test
 * sends an action along with the state change it expects, advances the clock, then receives what
 * the effects sent back. The map test uses no store and inspects the nodes of the effect directly.
 */
#include "FailureCapture.h"

#include "Platform/Architecture/Effect.h"
#include "Platform/Architecture/ObservableState.h"
#include "Platform/Architecture/TestStore.h"
#include "Platform/Dependencies/ClockKey.h"
#include "Platform/Dependencies/TestClock.h"

#include <gtest/gtest.h>

#include <variant>

using namespace std::chrono_literals;

namespace {

// A render throttle: each request cancels the one in flight and renders after 40 ms.
namespace throttle {

struct State {
    TW_TRACKED(int, requests, 0);
    // Starts at -1, which no request in the test uses, so a first render shows up as a state
    // change.
    TW_TRACKED(int, lastRendered, -1);
    TW_OBSERVABLE_STATE();
    friend bool operator==(const State&, const State&) = default;
};

struct request { int generation; };
struct rendered { int generation; };
using Action = std::variant<request, rendered>;

enum class CancelID { render };

// The generation travels from request through the effect into rendered, so the receiver can tell
// which request a render belongs to.
struct Feature {
    tw::Effect<Action> reduce(State& state, const Action& action) const {
        if (const auto* r = tw::extract<request>(action)) {
            state.set(State::requestsKey, state.requests() + 1);
            // Looked up while the reducer runs and captured, so the effect body needs no lookup of
            // its own.
            auto clock = tw::dependency<tw::ClockKey>();
            // Sends even when its sleep was cut short, so only the layer keeps a cancelled send out.
            return tw::Effect<Action>::run([clock, g = r->generation](tw::Send<Action> send, std::stop_token stop) {
                       (void)clock->sleep(40ms, stop);
                       send(Action{rendered{g}});
                   })
                .cancellable(CancelID::render, true);
        }
        // The generation is not compared with the newest request, so a render of a cancelled
        // request would show in the state if it got this far.
        if (const auto* r = tw::extract<rendered>(action)) state.set(State::lastRenderedKey, r->generation);
        return tw::Effect<Action>::none();
    }
};

} // namespace throttle

TEST(Effects, CancelInFlightDropsTheCancelledEffectsLateSend) {
    auto clock = std::make_shared<tw::TestClock>();
    tw::TestStore<throttle::State, throttle::Action> store(
        throttle::State{}, throttle::Feature{}, {.dependencies = [&](auto& d) { d.template set<tw::ClockKey>(clock); }});
    // No time passes between the two sends, so effect 1 is still in its 40 ms sleep when request 2
    // cancels it.
    store.send(throttle::Action{throttle::request{1}}, [](auto& s) { s.set(throttle::State::requestsKey, 1); });
    store.send(throttle::Action{throttle::request{2}}, [](auto& s) { s.set(throttle::State::requestsKey, 2); });
    clock->advance(40ms);
    // The predicate checks the payload, since the type alone would also match rendered{1}.
    store.receive<throttle::rendered>([](const throttle::rendered& r) { return r.generation == 2; },
                                      [](auto& s) { s.set(throttle::State::lastRenderedKey, 2); });
}

} // namespace

namespace {

// A timer: ticks every second until stopped; also a one-shot chain for concatenate.
namespace timer {

struct State {
    TW_TRACKED(int, ticks, 0);
    TW_TRACKED(bool, running, false);
    friend bool operator==(const State&, const State&) = default;
    TW_OBSERVABLE_STATE();
};

struct start {};
struct stop {};
struct tick {};
struct chain {};
// Equality lets a test receive a step by its whole value.
struct step { int n; friend bool operator==(const step&, const step&) = default; };
using Action = std::variant<start, stop, tick, chain, step>;

enum class CancelID { timer };

struct Feature {
    tw::Effect<Action> reduce(State& state, const Action& action) const {
        using Effect = tw::Effect<Action>;
        if (tw::is<start>(action)) {
            state.set(State::runningKey, true);
            // The loop goes on while sleep returns true; cancelling makes sleep return false, and
            // that is its way out.
            return Effect::run([clock = tw::dependency<tw::ClockKey>()](tw::Send<Action> send, std::stop_token stop) {
                       while (clock->sleep(1s, stop)) send(Action{tick{}});
                   })
                .cancellable(CancelID::timer);
        }
        // Cancels by id and sends nothing, so a test has no action to receive after a stop.
        if (tw::is<stop>(action)) {
            state.set(State::runningKey, false);
            return Effect::cancel(CancelID::timer);
        }
        if (tw::is<tick>(action)) state.modify(State::ticksKey, [](int& t) { ++t; });
        if (tw::is<chain>(action)) {
            // The second step is sent at once, but only after the first (a run) is done.
            return Effect::concatenate(Effect::run([clock = tw::dependency<tw::ClockKey>()](tw::Send<Action> send, std::stop_token s) {
                                           if (clock->sleep(1s, s)) send(Action{step{1}});
                                       }),
                                       Effect::send(Action{step{2}}));
        }
        return Effect::none();
    }
};

} // namespace timer

// The clock is declared before the store because members are built in order and destroyed in
// reverse, and the store's lambda reads it. That lambda holds this, so the object must stay where
// it was built.
struct TimerStore {
    std::shared_ptr<tw::TestClock> clock = std::make_shared<tw::TestClock>();
    tw::TestStore<timer::State, timer::Action> store{
        timer::State{}, timer::Feature{}, {.dependencies = [this](auto& d) { d.template set<tw::ClockKey>(clock); }}};
};

TEST(Effects, TimerRunsUnderTheTestClockWithoutRealSleeping) {
    TimerStore t;
    const auto started = std::chrono::steady_clock::now();
    t.store.send(timer::Action{timer::start{}}, [](auto& s) { s.set(timer::State::runningKey, true); });
    // Half a second is short of the first tick.
    t.clock->advance(500ms);
    // Goes from 0.5 s to 3 s and so crosses three deadlines (1 s, 2 s and 3 s) in one step; the
    // loop has to start new sleeps within it.
    t.clock->advance(2500ms);
    for (int n = 1; n <= 3; ++n) t.store.receive<timer::tick>([n](auto& s) { s.set(timer::State::ticksKey, n); });
    t.store.send(timer::Action{timer::stop{}}, [](auto& s) { s.set(timer::State::runningKey, false); });
    // The timer is cancelled, so no tick may come from these ten seconds; one would be left
    // unhandled and reported by finish.
    t.clock->advance(10s);
    t.store.finish();
    // Three simulated seconds (and ten more) must not have been waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
}

TEST(Effects, ConcatenateStartsTheNextEffectWhenTheFirstIsDone) {
    TimerStore t;
    t.store.send(timer::Action{timer::chain{}});
    t.clock->advance(1s);
    t.store.receive(timer::step{1});
    // The clock is not advanced again, because step 2 waits for the end of step 1 and not for
    // time.
    t.store.receive(timer::step{2});
}

// Both stores run an effect under the same id, so stopping a must leave the timer of b ticking.
TEST(Effects, CancellationIdsBelongToOneStore) {
    TimerStore a, b;
    a.store.send(timer::Action{timer::start{}}, [](auto& s) { s.set(timer::State::runningKey, true); });
    b.store.send(timer::Action{timer::start{}}, [](auto& s) { s.set(timer::State::runningKey, true); });
    a.store.send(timer::Action{timer::stop{}}, [](auto& s) { s.set(timer::State::runningKey, false); });
    b.clock->advance(1s);
    b.store.receive<timer::tick>([](auto& s) { s.set(timer::State::ticksKey, 1); });
    // Ends the timer of b, since an effect still running when the store is destroyed counts as a
    // failure.
    b.store.send(timer::Action{timer::stop{}}, [](auto& s) { s.set(timer::State::runningKey, false); });
}

TEST(Effects, MapTurnsEverySendIntoTheOuterAction) {
    using Inner = std::variant<timer::tick, timer::step>;
    struct wrapped { Inner action; };
    using Outer = std::variant<wrapped>;
    // The order matters below: the send is effects[0] and the run is effects[1].
    auto inner = tw::Effect<Inner>::merge(tw::Effect<Inner>::send(Inner{timer::step{5}}),
                                          tw::Effect<Inner>::run([](tw::Send<Inner> send, std::stop_token) {
                                              send(Inner{timer::tick{}});
                                          }));
    auto outer = inner.map([](Inner a) { return Outer{wrapped{std::move(a)}}; });
    const auto& merged = std::get<tw::Effect<Outer>::MergeNode>(*outer.node());
    // A plain send can be checked as data, as its node already holds the wrapped action.
    const auto& sent = std::get<tw::Effect<Outer>::SendNode>(*merged.effects[0].node());
    EXPECT_EQ(std::get<timer::step>(std::get<wrapped>(sent.action).action).n, 5);
    std::vector<Outer> received;
    // A run has to be executed to be checked. Its body is called on this thread, with a Send that
    // collects into received and an empty stop token, which never requests a stop.
    std::get<tw::Effect<Outer>::RunNode>(*merged.effects[1].node())
        .body(tw::Send<Outer>([&](Outer a) { received.push_back(std::move(a)); }), {});
    // Asserted, not just expected, because the next line indexes the first element.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<timer::tick>(std::get<wrapped>(received[0]).action));
}

} // namespace
