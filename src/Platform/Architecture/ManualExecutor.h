#pragma once

// A main executor the test steps by hand: nothing runs until the test asks.
//
//   auto main = std::make_shared<tw::ManualExecutor>();
//   tw::Store<State, Action> store(State{}, Feature{}, {.executor = main});
//   store.send(Action{load{}});
//   main->runUntilIdle();                                       // handles `load`
//   main->runUntil([&] { return !store.hasEffectsInFlight(); });  // and what its effects send

#include "Platform/Architecture/MainExecutor.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace tw {

class ManualExecutor final : public MainExecutor {
public:
    void post(std::function<void()> task) override;

    // Runs queued tasks, and tasks they post, until the queue is empty; returns how many ran.
    std::size_t runUntilIdle();
    // Runs tasks as they arrive until `done()` holds with the queue empty; false if that
    // takes longer than `timeout` (a guard against a hung effect, not a delay).
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    std::size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> queue_;
};

} // namespace tw
