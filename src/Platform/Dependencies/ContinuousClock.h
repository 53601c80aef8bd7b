#pragma once

#include "Platform/Dependencies/Clock.h"

namespace tw {

// The live clock: monotonic time, real waits that end early on a stop request.
class ContinuousClock final : public Clock {
public:
    Instant now() const override;
    bool sleep(Duration duration, std::stop_token stop) override;
};

} // namespace tw
