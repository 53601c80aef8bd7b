/*
 * Runs a Store on a ManualExecutor, so actions are handled only when a test drives that executor
 * from its own thread. The reducer logs the name of each action it gets, and the tests read order,
 * delivery and dropped sends from that log. An effect held by two semaphores lets a test fix the
 * order of a send and a cancellation without sleeping. Scoping to a child state and sharing one
 * store between handles are covered as well.
 */
#include "Platform/Architecture/ManualExecutor.h"
#include "Platform/Architecture/ObservableState.h"
#include "Platform/Architecture/ObservationTracking.h"
#include "Platform/Architecture/Store.h"

#include <gtest/gtest.h>

#include <latch>
#include <semaphore>
#include <thread>
#include <variant>

namespace {

namespace child {
struct State {
    TW_TRACKED(int, count, 0);
    TW_OBSERVABLE_STATE();
};
struct increment {};
using Action = std::variant<increment>;
} // namespace child

struct State {
    TW_TRACKED(std::vector<std::string>, log);
    TW_TRACKED(child::State, counter);
    // Thread of the latest handled action; the field is untracked, so writing it tells no
    // observer.
    std::thread::id handledOn;
    TW_OBSERVABLE_STATE();
};

struct first {};
struct second {};
struct followUp {};
struct startGated {};
struct cancelGated {};
struct late {};
// Carries a child action inside the parent's variant, which is how a scoped store's sends reach
// this reducer.
struct counterCase { child::Action action; };
using Action = std::variant<first, second, followUp, startGated, cancelGated, late, counterCase>;

enum class CancelID { gated };

// Gates let the test decide when the effect sends, without any timing.
struct Gates {
    // Both gates start closed: the effect blocks on open until the test releases it, and a test
    // that acquires sent blocks until the effect has made its send.
    std::binary_semaphore open{0};
    std::binary_semaphore sent{0};
};

struct Feature {
    std::shared_ptr<Gates> gates;
    tw::Effect<Action> reduce(State& state, const Action& action) const {
        using Effect = tw::Effect<Action>;
        state.handledOn = std::this_thread::get_id();
        // Logged before any branch, so late leaves an entry too although no branch handles it.
        state.modify(State::logKey, [&](auto& log) { log.emplace_back(tw::caseNameOf(action)); });
        if (tw::is<first>(action)) return Effect::send(Action{followUp{}});
        if (tw::is<startGated>(action))
            return Effect::run([g = gates](tw::Send<Action> send, std::stop_token) {
                       // This wait does not look at the stop token, so cancelling does not end it;
                       // a test that starts the effect must release open.
                       g->open.acquire();
                       send(Action{late{}});
                       g->sent.release();
                   })
                .cancellable(CancelID::gated);
        if (tw::is<cancelGated>(action)) return Effect::cancel(CancelID::gated);
        if (tw::is<counterCase>(action))
            state.modify(State::counterKey, [](child::State& s) { s.modify(child::State::countKey, [](int& n) { ++n; }); });
        return Effect::none();
    }
};

struct Fixture {
    std::shared_ptr<tw::ManualExecutor> main = std::make_shared<tw::ManualExecutor>();
    std::shared_ptr<Gates> gates = std::make_shared<Gates>();
    // Declared last because its initialiser uses both members above.
    tw::Store<State, Action> store{State{}, Feature{gates}, {.executor = main}};
    std::vector<std::string> log() const { return store.state().log(); }
};

TEST(Store, SendQueuesAndAnEffectsSendIsHandledRightAfterItsAction) {
    Fixture f;
    f.store.send(Action{first{}});
    f.store.send(Action{second{}});
    EXPECT_TRUE(f.log().empty()); // nothing runs until the main executor does
    f.main->runUntilIdle();
    // followUp comes before second even though second was queued earlier.
    EXPECT_EQ(f.log(), (std::vector<std::string>{"first", "followUp", "second"}));
}

TEST(Store, RunEffectSendsAreHandledOnTheMainExecutor) {
    Fixture f;
    f.store.send(Action{startGated{}});
    f.main->runUntilIdle();
    f.gates->open.release();
    // Keeps driving the executor until the effect is done, since late needs it to be handled.
    ASSERT_TRUE(f.main->runUntil([&] { return !f.store.hasEffectsInFlight(); }));
    EXPECT_EQ(f.log(), (std::vector<std::string>{"startGated", "late"}));
    // Each action overwrites handledOn, so this is the thread that handled late, the last one in
    // the log.
    EXPECT_EQ(f.store.state().handledOn, std::this_thread::get_id());
}

TEST(Store, ASendQueuedBeforeItsEffectWasCancelledIsDropped) {
    Fixture f;
    f.store.send(Action{startGated{}});
    f.main->runUntilIdle();
    f.store.send(Action{cancelGated{}}); // queued first
    f.gates->open.release();
    f.gates->sent.acquire(); // `late` is queued behind it, its effect not yet cancelled
    // cancelGated is handled first and cancels the effect, so late is dropped although it was sent
    // before the cancellation took place.
    ASSERT_TRUE(f.main->runUntil([&] { return !f.store.hasEffectsInFlight(); }));
    EXPECT_EQ(f.log(), (std::vector<std::string>{"startGated", "cancelGated"}));
}

TEST(Store, ScopedStoreReadsItsSlotAndWrapsItsActions) {
    Fixture f;
    // The key picks the child's slot in the parent state; the path wraps each child action in a
    // counterCase.
    auto counter = f.store.scope(State::counterKey, tw::ChildPath(&counterCase::action));
    int changes = 0;
    auto subscription = tw::ObservationTracking::track([&] { (void)counter.state().count(); }, [&] { ++changes; });
    counter.send(child::Action{child::increment{}});
    f.main->runUntilIdle();
    EXPECT_EQ(counter.state().count(), 1);
    EXPECT_EQ(f.log(), std::vector<std::string>{"counterCase"});
    EXPECT_EQ(changes, 1);
}

TEST(Store, HandlesShareOneStore) {
    auto main = std::make_shared<tw::ManualExecutor>();
    std::optional<tw::Store<State, Action>> store;
    store.emplace(State{}, Feature{std::make_shared<Gates>()}, tw::StoreOptions{.executor = main});
    auto handle = *store;
    store.reset();
    handle.send(Action{first{}}); // a copy keeps the store alive
    main->runUntilIdle();
    // Two entries, first and followUp: the action and the effect it returned were both handled
    // after the original handle was gone.
    EXPECT_EQ(handle.state().log().size(), 2u);
}

} // namespace
