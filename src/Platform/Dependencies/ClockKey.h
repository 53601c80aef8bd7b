#pragma once

#include "Platform/Dependencies/Clock.h"
#include "Platform/Dependencies/ContinuousClock.h"

#include <memory>
#include <string_view>

namespace tw {

// The `clock` dependency. No test value: a test that waits on time says which
// clock it means (usually a TestClock it advances by hand).
struct ClockKey {
    using Value = std::shared_ptr<Clock>;
    static constexpr std::string_view name = "clock";
    static Value liveValue() { return std::make_shared<ContinuousClock>(); }
};

} // namespace tw
