#pragma once

#include "Stabilization/FrameMotion.h"
#include "Stabilization/StabilizationAnchorFit.h"
#include "Stabilization/StabilizationPlan.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace tw {

// The steps that turn the solver's per-frame motions into the stored analysis:
// cuts, shape gaps, the drift that reconciles the path with long-range
// anchors, and the record itself; plus the plan candidate the solver scores
// lens coefficients with, the lens hint of a focal length and the tracker's
// prior of a motion.
struct StabilizationAnalysisAssembly {
    using Drift = std::array<double, 3>; // x, y, angle per frame

    // Frames (from 1) whose retention is below 0.25 or whose shift exceeds 8 %
    // of the frame diagonal start a new shot; their motions become zero.
    static std::vector<std::int64_t> findCuts(std::vector<FrameMotion>& motions, std::span<const double> retention,
                                              double aspect);
    // Frames without a shape estimate take one interpolated between the shaped
    // frames of their segment (copied from the nearest at the ends).
    static void fillShapeGaps(std::vector<FrameMotion>& motions, std::span<const std::int64_t> cuts);
    // The per-frame correction rate that bends the frame-to-frame path through
    // the anchors agreeing with it, per segment, by a small pose graph.
    static std::vector<Drift> fitDrift(std::span<const FrameMotion> motions,
                                       std::span<const StabilizationAnchorFit::Result> anchors,
                                       std::span<const std::int64_t> cuts);

    // The plan the driver would build from these motions with coefficient k,
    // at `recommended`, unlocked, over a 0.67 s window; none under two motions.
    static std::shared_ptr<const StabilizationPlan> makePlanCandidate(const std::vector<FrameMotion>& motions, double k,
                                                                      std::span<const double> retention, double aspect,
                                                                      double frameRate);
    // The coefficient a 35 mm-equivalent focal length suggests; none outside 8 ... 400 mm.
    static std::optional<double> lensHint(double focalLength, double aspect);
    // The pixel map of a motion for the tracker: a turn by dAngle about the
    // frame centre, then the shift. Columns of a 3 × 3, single precision.
    static std::array<std::array<float, 3>, 3> priorTransform(const FrameMotion& motion, double width, double height);

    // The record from the motions (cuts and shape gaps already handled by the
    // caller), in 32-bit floats; drift is dropped when its length disagrees.
    static SharedStabilizationAnalysis record(std::span<const FrameMotion> motions, std::vector<double> times,
                                              double aspect, double k1, std::vector<std::int64_t> cuts,
                                              std::span<const Drift> drift);
};

} // namespace tw
