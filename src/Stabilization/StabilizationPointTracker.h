#pragma once

#include "Platform/Media/MediaPixelBuffer.h"
#include "Stabilization/Pyramid.h"
#include "Stabilization/StabilizationScanPoint.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tw {

// Follows a few thousand corners from one analysed frame to the next for the
// stabilisation analysis: a pyramidal Lucas–Kanade search checked forwards and
// backwards, a score of each point against the frame's rigid motion (points
// that move on their own are struck out), and new corners on a 16 × 9 grid
// whenever the set thins. One tracker serves one analysis run, fed frames in
// display order from one thread; only the per-point searches run in parallel.
class StabilizationPointTracker {
public:
    struct Config {
        std::int64_t target = 2400;    // live points wanted
        bool perCellCorners = true;    // each cell's threshold also follows its own strongest corner
        float forwardBackward = 0.8f;  // largest forward-backward error kept, level-0 pixels (strict)
        bool dropOnStrikes = true;     // outliers go after two strikes rather than by a score limit
    };

    // A projective map of level-0 pixels from the previous frame to where they
    // are expected in this one, as three columns: (X, Y, Z) = c0·x + c1·y + c2.
    struct Prior {
        std::array<std::array<float, 3>, 3> columns{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
        static Prior translation(float dx, float dy) { return {{{{1, 0, 0}, {0, 1, 0}, {dx, dy, 1}}}}; }
        std::array<float, 2> apply(float x, float y) const;
    };

    struct Result {
        std::vector<StabilizationScanPoint> points; // in the tracker's order
        bool warmingUp = true; // fewer than six frames came before this one
    };

    static constexpr std::int64_t gridX = 16, gridY = 9;
    static constexpr std::int64_t radius = 3, windowCount = 49;

    StabilizationPointTracker(); // the analysis driver's configuration: the defaults above
    explicit StabilizationPointTracker(Config config);

    // Tracks into `frame` (planar, 8-bit luma first). `pyramid`, when given, must
    // have been built from that frame. A frame without a usable pyramid yields
    // no points and leaves the tracked set as it was, so the next frame is
    // tracked from the last good one.
    Result track(const MediaPixelBuffer& frame, const std::optional<Prior>& prior,
                 std::optional<Pyramid> pyramid = std::nullopt);

    // The forward-backward test: the point must come back strictly closer than `limit`.
    static bool returnsWithin(float errorX, float errorY, float limit) {
        return errorX * errorX + errorY * errorY < limit * limit;
    }

    const Config& config() const { return config_; }
    std::size_t pointCount() const { return xs_.size(); }
    std::int64_t frameIndex() const { return frameIndex_; }

private:
    struct Tracked {
        float fx = 0, fy = 0, bx = 0, by = 0;
    };

    void trackPoints(const Pyramid& next, const std::optional<Prior>& prior, std::vector<bool>& kept);
    void scoreAnchors(std::vector<bool>& kept);
    void compact(const std::vector<bool>& kept);
    void detectCorners(const Plane& level1);
    void appendCorner(float x, float y, float strength);
    std::vector<StabilizationScanPoint> scanPoints() const;

    Config config_;
    // One entry per live point in each, always in step.
    std::vector<float> xs_, ys_, vxs_, vys_, speeds_;
    std::vector<std::int64_t> ages_, ids_;
    std::vector<float> strengths_, anchorScores_, trackErrors_;
    std::vector<std::uint8_t> strikes_;
    std::int64_t nextID_ = 0;
    std::optional<Pyramid> previous_;
    std::int64_t frameIndex_ = 0;
};

} // namespace tw
