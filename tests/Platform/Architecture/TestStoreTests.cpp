/*
 * Tests the TestStore itself, mostly by provoking failures and reading their messages. Each store
 * reports into a FailureCapture, so an expected failure is collected as text and does not fail the
 * running test. The feature has an action for each situation needed: a plain change, an effect
 * that sends back, an effect that keeps sleeping and a bare dependency lookup. Where a test checks
 * the number of messages, it also proves that nothing else was reported.
 */
#include "FailureCapture.h"

#include "Platform/Architecture/ObservableState.h"
#include "Platform/Architecture/TestStore.h"
#include "Platform/Dependencies/ClockKey.h"
#include "Platform/Dependencies/TestClock.h"

#include <gtest/gtest.h>

#include <latch>
#include <variant>

using namespace std::chrono_literals;

namespace {

struct State {
    TW_TRACKED(int, count, 0);
    friend bool operator==(const State&, const State&) = default;
    // Failure messages contain this text, and the tests match it, as in count=5; changing the
    // format breaks them.
    friend std::ostream& operator<<(std::ostream& os, const State& s) { return os << "count=" << s.countStorage_.value; }
    TW_OBSERVABLE_STATE();
};

struct increment {};
struct load {};
struct loaded { int value; };
struct wait {};
struct useClock {};
using Action = std::variant<increment, load, loaded, wait, useClock>;

struct Feature {
    std::shared_ptr<std::latch> gate;
    tw::Effect<Action> reduce(State& state, const Action& action) const {
        using Effect = tw::Effect<Action>;
        if (tw::is<increment>(action)) state.modify(State::countKey, [](int& c) { ++c; });
        if (tw::is<load>(action))
            return Effect::run([](tw::Send<Action> send, std::stop_token) { send(Action{loaded{7}}); });
        if (const auto* l = tw::extract<loaded>(action)) state.set(State::countKey, l->value);
        // No test here advances the clock, so the hour never passes and this effect ends only by
        // being stopped.
        if (tw::is<wait>(action))
            return Effect::run([clock = tw::dependency<tw::ClockKey>()](tw::Send<Action>, std::stop_token stop) {
                (void)clock->sleep(1h, stop);
            });
        // The result is dropped; the lookup alone is enough to report a clock that was not set.
        if (tw::is<useClock>(action)) (void)tw::dependency<tw::ClockKey>();
        return Effect::none();
    }
};

// The reporter and the dependencies lambda point back into this object, so it must be declared
// before the store and outlive it, including the check in the store's destructor.
struct Fixture {
    FailureCapture failures;
    std::shared_ptr<tw::TestClock> clock = std::make_shared<tw::TestClock>();
    tw::TestStoreOptions<State> options(bool withClock = true) {
        return {.dependencies = [this, withClock](tw::DependencyValues& d) {
                    if (withClock) d.set<tw::ClockKey>(clock);
                },
                .onFailure = failures.reporter()};
    }
};

TEST(TestStore, PassesWhenEveryChangeAndActionIsStated) {
    Fixture f;
    tw::TestStore<State, Action> store(State{}, Feature{}, f.options());
    store.send(Action{increment{}}, [](State& s) { s.set(State::countKey, 1); });
    // load itself changes nothing, so no change is stated; the 7 arrives later with loaded.
    store.send(Action{load{}});
    store.receive<loaded>([](const loaded& l) { return l.value == 7; }, [](State& s) { s.set(State::countKey, 7); });
    store.finish();
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(f.failures.messages.empty()) << f.failures.messages.front();
}

TEST(TestStore, FailsOnAnUnexpectedStateChange) {
    Fixture f;
    tw::TestStore<State, Action> store(State{}, Feature{}, f.options());
    store.send(Action{increment{}}); // says nothing changes; the count did
    // The first send was reported but its change stands, so the count is now 2. Stating 5 gives
    // the second message, with expected 5 and actual 2.
    store.send(Action{increment{}}, [](State& s) { s.set(State::countKey, 5); });
    store.finish();
    ASSERT_EQ(f.failures.messages.size(), 2u);
    EXPECT_TRUE(f.failures.contains("State after send(increment) differs"));
    EXPECT_TRUE(f.failures.contains("expected: count=5")) << f.failures.messages[1];
    EXPECT_TRUE(f.failures.contains("actual:   count=2"));
}

TEST(TestStore, FailsOnAnActionThatWasNotReceived) {
    Fixture f;
    tw::TestStore<State, Action> store(State{}, Feature{}, f.options());
    store.send(Action{load{}});
    store.finish();
    ASSERT_EQ(f.failures.messages.size(), 1u);
    EXPECT_TRUE(f.failures.contains("received actions not handled: loaded"));
}

TEST(TestStore, FailsWhenSendingBeforeHandlingReceivedActions) {
    Fixture f;
    tw::TestStore<State, Action> store(State{}, Feature{}, f.options());
    store.send(Action{load{}});
    store.receive<increment>(); // the wrong case
    store.send(Action{load{}});
    // No matching receive comes before this send, so a loaded is still waiting and the message
    // names both actions.
    store.send(Action{increment{}});
    // Clears what is still waiting, so that the store does not end with unhandled actions.
    store.skipReceivedActions();
    EXPECT_TRUE(f.failures.contains("Expected to receive increment, but received loaded"));
    EXPECT_TRUE(f.failures.contains("Must handle the received actions before sending increment: loaded"));
}

TEST(TestStore, FailsWhenAnEffectIsStillRunningAtTheEnd) {
    Fixture f;
    {
        // The inner scope makes the destructor run, and report, before the messages are read
        // below.
        tw::TestStore<State, Action> store(State{}, Feature{}, f.options());
        store.send(Action{wait{}});
        // No effect sends loaded here, so this fails at once, and its message counts the sleeping
        // effect.
        store.receive<loaded>();
        // The destructor checks as well; the sleeping effect is cancelled and joined.
    }
    EXPECT_TRUE(f.failures.contains("Expected to receive loaded, but no action was received (1 effect(s) still running)"));
    EXPECT_TRUE(f.failures.contains("1 effect(s) still running at the end of the test"));
}

TEST(TestStore, UnsetTestDependencyFailsNamingIt) {
    Fixture f;
    // Without the clock the reducer's lookup is reported by name, and that has to be the only
    // message.
    tw::TestStore<State, Action> store(State{}, Feature{}, f.options(/*withClock*/ false));
    store.send(Action{useClock{}});
    store.finish();
    ASSERT_EQ(f.failures.messages.size(), 1u);
    EXPECT_TRUE(f.failures.contains("Unimplemented dependency \"clock\"")) << f.failures.messages[0];
}

TEST(TestStore, NonExhaustiveChecksOnlyWhatIsStated) {
    Fixture f;
    auto options = f.options();
    options.exhaustive = false;
    tw::TestStore<State, Action> store(State{}, Feature{}, options);
    // Raises the count to 1 without stating it, which an exhaustive store would report.
    store.send(Action{increment{}});
    store.send(Action{load{}});
    // Neither the loaded not yet received nor this effect, still asleep at finish, may be
    // reported.
    store.send(Action{wait{}});
    store.receive<loaded>([](State& s) { s.set(State::countKey, 7); });
    // A stated change is still compared: loaded set the count to 7 and this makes it 8, not 9,
    // which gives the single message.
    store.send(Action{increment{}}, [](State& s) { s.set(State::countKey, 9); });
    store.finish();
    ASSERT_EQ(f.failures.messages.size(), 1u);
    EXPECT_TRUE(f.failures.contains("expected: count=9"));
}

} // namespace
