#pragma once

#include "Stabilization/FrameMotion.h"
#include "Stabilization/StabilizationAnchor.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tw {

// The long-range measurement of one anchor: a deterministic two-point RANSAC
// over the matched pairs, refitted on the pairs that agree to a tenth of a
// pixel. Exactness matters here: anchors hold the path for seconds, so only
// near-perfect agreement counts.
struct StabilizationAnchorFit {
    static constexpr std::size_t kMinimumPairs = 40;
    static constexpr std::size_t kMinimumInliers = 30;
    static constexpr int kMaximumFits = 300;
    static constexpr double kInlierPixels = 0.1;

    // The keyframe-to-frame motion (dx, dy in frame heights, dAngle), or none.
    static std::optional<FrameMotion> fitAnchor(std::span<const std::array<double, 4>> pairs, double width,
                                                double height, double k1);

    struct Result {
        std::int64_t key = 0, frame = 0;
        FrameMotion motion;
    };

    // Fits every anchor in parallel; the anchors whose fit succeeded, in
    // anchor order. With `progress`, the work goes in chunks (a tenth of the
    // anchors from 80 on, else 8 at a time) and the fraction done is reported
    // after each.
    static std::vector<Result> fitAnchors(std::span<const StabilizationAnchor> anchors,
                                          const std::function<void(double)>& progress, double width, double height,
                                          double k1);
};

} // namespace tw
