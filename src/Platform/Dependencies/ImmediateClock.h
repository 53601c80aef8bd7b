#pragma once

#include "Platform/Dependencies/Clock.h"

#include <atomic>
#include <cstdint>

namespace tw {

// Sleeps end at once (unless stopped) and move `now` forward by the slept time:
// for tests where a delay exists but its length is not the point.
class ImmediateClock final : public Clock {
public:
    Instant now() const override { return Instant(elapsed_.load()); }
    bool sleep(Duration duration, std::stop_token stop) override {
        if (stop.stop_requested()) return false;
        elapsed_ += duration.count();
        return true;
    }

private:
    std::atomic<std::int64_t> elapsed_{0};
};

} // namespace tw
