#pragma once

#include <deque>

namespace tw {

// The pointer's velocity from its recent positions, in points per second: the
// movement across the samples of the last tenth of a second. Mice and
// trackpads report no velocity of their own, so the precision drags estimate
// it from the events they see.
class PointerVelocity {
public:
    static constexpr double window = 0.1; // seconds

    struct Velocity {
        double x = 0;
        double y = 0;
    };

    void reset() { samples_.clear(); }
    void add(double time, double x, double y);
    Velocity velocity() const;

private:
    struct Sample {
        double time, x, y;
    };
    std::deque<Sample> samples_;
};

} // namespace tw
