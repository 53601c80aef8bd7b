/*
 * Tests whether a stabilised frame still shows picture at the tested border points, and searches
 * by bisection for the zoom, or the share of a correction, that achieves it. Both searches rest on
 * keepsFrameCovered, which maps output points back into the source frame. Coordinates are centred
 * and measured in frame heights, so the frame spans ±aspect/2 by ±0.5.
 */
#include "Rendering/Crop/RadialLens.h"
#include "Stabilization/StabilizationTrajectory.h"

#include <cmath>

namespace tw {

namespace {

using Point = std::array<double, 2>;

constexpr int kBisectionSteps = 32;

// Without a lens the map is affine and keeps edges straight, so the corners suffice; with one,
// edges bend and their midpoints are tested too.
std::vector<Point> testPoints(double hw, bool withMidpoints) {
    if (!withMidpoints) return {{-hw, -0.5}, {hw, -0.5}, {hw, 0.5}, {-hw, 0.5}};
    return {{-hw, -0.5}, {0, -0.5}, {hw, -0.5}, {hw, 0}, {hw, 0.5}, {0, 0.5}, {-hw, 0.5}, {-hw, 0}};
}

Point lensForward(Point o, double k, double d) {
    const double f = tw::lens::undistortScale(k, (o[0] * o[0] + o[1] * o[1]) / (d * d));
    return {o[0] * f, o[1] * f};
}

Point lensInverse(Point q, double k, double d) {
    const double f = tw::lens::redistortScale(k, std::hypot(q[0], q[1]), d);
    return {q[0] * f, q[1] * f};
}

} // namespace

bool StabilizationTrajectory::keepsFrameCovered(const Correction& correction, double scale, double lensK1,
                                                double aspect, double radius) {
    const double hw = aspect / 2;
    const bool lens = lensK1 != 0;
    // The lens round trip is not exact, so a point on the border gets this small allowance.
    const double epsilon = lens ? 1e-9 : 0;
    const Matrix2 inverse = correction.inverseLinear();
    for (Point o : testPoints(hw, lens)) {
        if (lens) o = lensForward(o, lensK1, radius);
        Point q = inverse * Point{o[0] / scale - correction.x, o[1] / scale - correction.y};
        if (lens) q = lensInverse(q, lensK1, radius);
        // Written so that a non-finite q fails the test.
        if (!(std::abs(q[0]) <= hw + epsilon && std::abs(q[1]) <= 0.5 + epsilon)) return false;
    }
    return true;
}

double StabilizationTrajectory::requiredScale(const Correction& correction, double lensK1, double aspect,
                                              double radius) {
    if (keepsFrameCovered(correction, 1, lensK1, aspect, radius)) return 1;
    // 3 is the cap, returned even when it does not cover the frame.
    if (!keepsFrameCovered(correction, 3, lensK1, aspect, radius)) return 3;
    double fails = 1, covers = 3;
    for (int step = 0; step < kBisectionSteps; ++step) {
        const double middle = (fails + covers) / 2;
        (keepsFrameCovered(correction, middle, lensK1, aspect, radius) ? covers : fails) = middle;
    }
    // This end has passed the test itself; after 32 halvings the interval is 2 / 2^32 wide.
    return covers;
}

std::vector<double> StabilizationTrajectory::requiredScales(std::span<const Correction> corrections, Segment range,
                                                            double lensK1, double aspect, double radius) {
    std::vector<double> result;
    for (std::int64_t i = range.start; i < range.end; ++i)
        result.push_back(requiredScale(corrections[static_cast<std::size_t>(i)], lensK1, aspect, radius));
    return result;
}

double StabilizationTrajectory::coveringFactor(const Correction& correction, double scale, double lensK1,
                                               double aspect, double radius) {
    // 0 is taken as covering without a test, and the result stays below 1 even if the full
    // correction fits.
    double covers = 0, fails = 1;
    for (int step = 0; step < kBisectionSteps; ++step) {
        const double middle = (covers + fails) / 2;
        (keepsFrameCovered(correction * middle, scale, lensK1, aspect, radius) ? covers : fails) = middle;
    }
    return covers;
}

} // namespace tw
