#pragma once

#include "Platform/Dependencies/Clock.h"

#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace tw {

// Releases a waiting caller exactly once, whoever gets there first: the first
// graded frame, the half-second timer after installing, or the install step.
// The action always runs outside the lock, so it may do anything.
class OnceSignal {
public:
    explicit OnceSignal(std::function<void()> action) : action_(std::move(action)) {}
    ~OnceSignal();
    OnceSignal(const OnceSignal&) = delete;
    OnceSignal& operator=(const OnceSignal&) = delete;

    void fire();
    bool isSpent() const;
    // Fires after `delay` on `clock` (the clock dependency, so tests advance
    // it by hand); a later call replaces the pending timer.
    void fireAfter(std::shared_ptr<Clock> clock, Clock::Duration delay);

private:
    mutable std::mutex lock_;
    std::function<void()> action_;
    std::jthread timer_;
};

} // namespace tw
