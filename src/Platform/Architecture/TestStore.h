#pragma once

// Exhaustive tests of a feature. Every `send` states how the state changes;
// every action an effect sends must be taken with `receive`, in order; at the
// end no action may be left and no effect may still run.
//
//   auto clock = std::make_shared<tw::TestClock>();
//   tw::TestStore<State, Action> store(State{}, Feature{},
//       {.dependencies = [&](tw::DependencyValues& d) { d.set<tw::ClockKey>(clock); }});
//   store.send(Action{startTapped{}}, [](State& s) { s.set(State::isRunningKey, true); });
//   clock->advance(std::chrono::seconds(1));
//   store.receive<tick>([](State& s) { s.set(State::countKey, 1); });
//   store.receive<loaded>([](const loaded& l) { return l.items.size() == 2; }, [](State& s) { ... });
//   store.send(Action{stopTapped{}}, [](State& s) { s.set(State::isRunningKey, false); });
//   store.finish();   // also run by the destructor
//
// The expected change is a function that edits a copy of the state before the
// action; it must then equal the state after it (operator==, or `options.equal`).
// Effects run on worker threads as in the app; `receive` waits until an action
// arrives or every effect is idle (finished, or asleep on a TestClock).
//
// Dependencies are test values unless overridden; a dependency without a test
// value fails loudly when used. Failures go to `options.onFailure`, else to the
// default reporter (TestFailureReporter.h).
//
// With `exhaustive = false`, a send or receive checks only what its change
// function sets, `receive` skips other actions, `receiveAll` handles whatever
// has arrived, and `finish` lets actions and effects go.

#include "Platform/Architecture/AllCasePaths.h"
#include "Platform/Architecture/CasePath.h"
#include "Platform/Architecture/Describe.h"
#include "Platform/Architecture/EffectRunner.h"
#include "Platform/Architecture/EffectRuntime.h"
#include "Platform/Architecture/Reducer.h"
#include "Platform/Architecture/TestFailureReporter.h"
#include "Platform/Dependencies/DependencyValues.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <concepts>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <source_location>
#include <string>
#include <type_traits>
#include <utility>

namespace tw {

template <class State>
struct TestStoreOptions {
    std::function<void(DependencyValues&)> dependencies;
    TestFailureReporter onFailure;
    std::function<bool(const State&, const State&)> equal;
    bool exhaustive = true;
    // How long `receive` and `finish` wait for effects: a guard against a hung effect, not a delay.
    std::chrono::milliseconds timeout = std::chrono::seconds(5);
};

template <class State, class Action>
class TestStore {
public:
    using Mutation = std::function<void(State&)>;

    TestStore(State initial, Reducer<State, Action> reducer, TestStoreOptions<State> options = {})
        : core_(std::make_shared<Core>(std::move(initial), std::move(reducer), std::move(options))) {
        core_->connect();
        if constexpr (!std::equality_comparable<State>) {
            if (!core_->options.equal) fail("give TestStoreOptions::equal for a state without ==", std::source_location::current());
        }
    }

    ~TestStore() {
        if (finished_ || std::uncaught_exceptions() > 0) return;
        try {
            finish(std::source_location::current());
        } catch (const std::exception& e) {
            // A destructor cannot throw; a test that ends with work left must still not pass.
            std::fprintf(stderr, "TestStore: %s\n", e.what());
            std::abort();
        }
    }
    TestStore(const TestStore&) = delete;
    TestStore& operator=(const TestStore&) = delete;

    const State& state() const { return core_->state; }

    void send(Action action, Mutation expected = nullptr, std::source_location at = std::source_location::current()) {
        // Effects started earlier get to send (or to sleep) first, so the check below is
        // deterministic: an effect blocked on something else delays this by up to the timeout.
        core_->runtime.activity().waitUntilIdle(core_->options.timeout);
        reportEffectIssues(at);
        if (core_->options.exhaustive) {
            auto waiting = core_->receivedNames();
            if (!waiting.empty())
                return fail("Must handle the received actions before sending " + name(action) + ": " + waiting, at);
        }
        step(action, expected, "send(" + name(action) + ")", at);
    }

    // Takes the next received action, which must be of `Case`.
    template <class Case>
    void receive(Mutation expected = nullptr, std::source_location at = std::source_location::current()) {
        receiveMatching<Case>([](const Case&) { return true; }, std::move(expected), at);
    }

    // A matcher names its payload type: `[](const loaded& l) { ... }` (a generic lambda is
    // taken for a state change).
    template <class Case, class Matcher>
        requires(!std::invocable<Matcher, State&> && std::predicate<Matcher, const Case&>)
    void receive(Matcher matches, Mutation expected = nullptr, std::source_location at = std::source_location::current()) {
        receiveMatching<Case>(std::function<bool(const Case&)>(std::move(matches)), std::move(expected), at);
    }

    template <class Case>
        requires std::equality_comparable<Case>
    void receive(const Case& payload, Mutation expected = nullptr,
                 std::source_location at = std::source_location::current()) {
        receiveMatching<Case>([payload](const Case& c) { return c == payload; }, std::move(expected), at);
    }

    // Checks that nothing is left: no received action, no effect in flight. Cancels what is.
    void finish(std::source_location at = std::source_location::current()) {
        finished_ = true;
        core_->runtime.activity().waitUntilIdle(core_->options.timeout);
        reportEffectIssues(at);
        if (core_->options.exhaustive) {
            auto left = core_->receivedNames();
            if (!left.empty()) fail("The test ended with received actions not handled: " + left, at);
            if (auto running = core_->runtime.inFlight())
                fail(std::to_string(running) + " effect(s) still running at the end of the test; "
                                               "cancel them, or advance the clock until they finish",
                     at);
        }
        core_->runtime.shutdown();
        reportEffectIssues(at);
    }

    void skipReceivedActions() {
        std::lock_guard lock(core_->receivedMutex);
        core_->received.clear();
    }

    // Without exhaustivity: handles, unchecked and in order, every action the
    // effects send until they are all idle, as the app's loop would meanwhile.
    void receiveAll(std::source_location at = std::source_location::current()) {
        if (core_->options.exhaustive) return fail("receiveAll needs exhaustive = false", at);
        for (;;) {
            core_->runtime.activity().waitUntilIdleOr([&] { return core_->hasReceived(); }, core_->options.timeout);
            auto action = core_->popReceived();
            if (!action) return reportEffectIssues(at);
            step(*action, nullptr, "receive(" + name(*action) + ")", at, /*check*/ false);
        }
    }

    std::size_t effectsInFlight() const { return core_->runtime.inFlight(); }

private:
    struct Core {
        State state;
        Reducer<State, Action> reducer;
        TestStoreOptions<State> options;
        EffectRuntime runtime;
        std::optional<EffectRunner<Action>> runner;
        std::mutex receivedMutex;
        std::deque<Action> received;
        std::vector<std::string> issues;

        Core(State s, Reducer<State, Action> r, TestStoreOptions<State> o)
            : state(std::move(s)), reducer(std::move(r)), options(std::move(o)),
              runtime(testValues(options), [this](const std::string& message) {
                  // From an effect's thread: kept until the test's own thread reports it.
                  std::lock_guard lock(receivedMutex);
                  issues.push_back(message);
              }) {
            if (!options.onFailure) options.onFailure = defaultTestFailureReporter();
        }
        ~Core() { runtime.shutdown(); }

        static DependencyValues testValues(const TestStoreOptions<State>& o) {
            DependencyValues values(DependencyContext::test);
            if (o.dependencies) o.dependencies(values);
            return values;
        }

        void connect() {
            runner.emplace(runtime, typename EffectRunner<Action>::Sink{
                [this](Action a) { push(std::move(a)); },
                [this](Action a, const std::shared_ptr<EffectRuntime::Context>& context) {
                    if (!context->token().stop_requested()) push(std::move(a));
                }});
        }

        void push(Action action) {
            {
                std::lock_guard lock(receivedMutex);
                received.push_back(std::move(action));
            }
            runtime.activity().notify();
        }

        std::optional<Action> popReceived() {
            std::lock_guard lock(receivedMutex);
            if (received.empty()) return std::nullopt;
            Action a = std::move(received.front());
            received.pop_front();
            return a;
        }

        std::string receivedNames() {
            std::lock_guard lock(receivedMutex);
            std::string names;
            for (const auto& a : received) names += (names.empty() ? "" : ", ") + std::string(caseNameOf(a));
            return names;
        }

        bool hasReceived() {
            std::lock_guard lock(receivedMutex);
            return !received.empty();
        }

        void report(const std::string& message, const std::source_location& at) { options.onFailure(message, at); }
    };

    static std::string name(const Action& action) { return std::string(caseNameOf(action)); }

    void fail(const std::string& message, const std::source_location& at) { core_->report(message, at); }

    void reportEffectIssues(const std::source_location& at) {
        std::vector<std::string> issues;
        {
            std::lock_guard lock(core_->receivedMutex);
            issues.swap(core_->issues);
        }
        for (const auto& issue : issues) fail(issue, at);
    }

    template <class Case>
    void receiveMatching(std::function<bool(const Case&)> matches, Mutation expected, std::source_location at) {
        const std::string wanted(caseName<Case>());
        reportEffectIssues(at);
        for (;;) {
            core_->runtime.activity().waitUntilIdleOr([&] { return core_->hasReceived(); }, core_->options.timeout);
            auto action = core_->popReceived();
            if (!action) {
                const auto running = core_->runtime.inFlight();
                return fail("Expected to receive " + wanted + ", but no action was received" +
                                (running ? " (" + std::to_string(running) + " effect(s) still running)" : ""),
                            at);
            }
            const Case* payload = extract<Case>(*action);
            if (!core_->options.exhaustive && !(payload && matches(*payload))) {
                step(*action, nullptr, "receive(" + name(*action) + ")", at, /*check*/ false);
                continue;
            }
            if (!payload) fail("Expected to receive " + wanted + ", but received " + name(*action), at);
            else if (!matches(*payload)) fail("Received " + wanted + ", but its payload did not match", at);
            step(*action, expected, "receive(" + name(*action) + ")", at);
            return;
        }
    }

    void step(const Action& action, const Mutation& expected, const std::string& what, const std::source_location& at,
              bool check = true) {
        State before = core_->state;
        Effect<Action> effect;
        try {
            DependencyScope scope(core_->runtime.dependencies());
            effect = core_->reducer.reduce(core_->state, action);
        } catch (const std::exception& e) {
            return fail(what + " failed: " + e.what(), at);
        }
        core_->runner->start(effect);
        if (check) checkState(before, expected, what, at);
    }

    void checkState(const State& before, const Mutation& expected, const std::string& what,
                    const std::source_location& at) {
        State wanted = core_->options.exhaustive ? before : core_->state;
        if (expected) expected(wanted);
        if (equal(wanted, core_->state)) return;
        fail("State after " + what + " differs from the expected state.\n  expected: " + describe(wanted) +
                 "\n  actual:   " + describe(core_->state),
             at);
    }

    bool equal(const State& a, const State& b) const {
        if (core_->options.equal) return core_->options.equal(a, b);
        if constexpr (std::equality_comparable<State>) return a == b;
        else return false; // the constructor has reported the missing comparison
    }

    std::shared_ptr<Core> core_;
    bool finished_ = false;
};

} // namespace tw
