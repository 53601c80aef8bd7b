#pragma once

// A clock measured in durations since its own origin. Effects take it from the
// `clock` dependency, so a test swaps in a TestClock and advances time by hand.
//
//   auto clock = tw::dependency<tw::ClockKey>();
//   return Effect::run([clock](auto send, std::stop_token stop) {
//       if (!clock->sleep(40ms, stop)) return;   // cancelled while waiting
//       send(Action{filter{}});
//   }).cancellable(CancelID::crop, true);

#include <chrono>
#include <stop_token>

namespace tw {

class Clock {
public:
    using Duration = std::chrono::nanoseconds;
    using Instant = std::chrono::nanoseconds; // time since the clock's origin

    virtual ~Clock() = default;
    virtual Instant now() const = 0;
    // Waits `duration`; returns true when it elapsed, false when `stop` was requested first.
    [[nodiscard]] virtual bool sleep(Duration duration, std::stop_token stop) = 0;
};

} // namespace tw
