#pragma once

#include "Stabilization/FrameMotion.h"
#include "Stabilization/StabilizationPlan.h"
#include "Stabilization/StabilizationScanPoint.h"

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace tw {

// Turns each frame's tracked points into one camera motion, and finds the
// lens's radial coefficient on the way. Until the coefficient is known frames
// are buffered; at 240 frames (or when the driver asks, for shorter clips) the
// lens is calibrated: a coarse search on the frames' fit residuals, then a
// refinement that scores whole stabilisation plans by how calm tracked points
// look through them. Used from one thread; calibration fans out internally,
// each iteration writing only its own slot, so results never depend on timing.
class StabilizationMotionSolver {
public:
    using Pair = std::array<double, 4>; // previous x, y, current x, y; source pixels

    struct Filter {
        float minimumStrength = 0.01f;
        float maximumTrackError = std::numeric_limits<float>::infinity();
        float maximumAnchorScore = std::numeric_limits<float>::infinity();
    };

    struct Solved {
        FrameMotion motion;
        double residual = 0; // median inlier residual, pixels
    };

    struct Buffered {
        std::vector<Pair> pairs;
        std::vector<std::int64_t> ids;
        std::optional<FrameMotion> vision;
    };

    using PlanCandidate =
        std::function<std::shared_ptr<const StabilizationPlan>(const std::vector<FrameMotion>&, double k1)>;

    static constexpr std::int64_t calibrationPoints = 300;
    static constexpr std::int64_t minimumPoints = 30;
    static constexpr std::size_t calibrationFrames = 240;
    static constexpr std::array<double, 11> refinementCandidates{-1.0, -0.8, -0.6, -0.45, -0.3, -0.25,
                                                                 -0.18, -0.12, -0.08, -0.04, 0.0};

    StabilizationMotionSolver(std::array<double, 2> size, std::optional<double> lensHint, Filter filter);

    void addFrame(std::span<const StabilizationScanPoint> points, const std::optional<FrameMotion>& vision, bool skip);
    void calibrate();
    // Seconds the calibration ahead may take for `frames` frames on `workers`
    // threads, from timed solves of the last buffered frame; none when there
    // is nothing to time.
    std::optional<double> estimateCalibrationSeconds(double frames, double workers) const;

    const std::vector<FrameMotion>& motions() const { return motions_; }
    std::optional<double> k1() const { return k1_; }
    std::optional<double> lensHint() const { return lensHint_; }
    std::span<const Buffered> buffered() const { return buffered_; }

    std::function<void(double)> calibrationProgress;
    PlanCandidate planCandidate;

    // The coarse search's coefficients: −0.35 upward by 0.05 while at most 0.15.
    static const std::vector<double>& lensGrid();

    // One frame's motion under lens coefficient k1, or none (too few points, or
    // an implausible fit).
    std::optional<Solved> solveFrame(std::span<const Pair> pairs, double k1) const;
    // How unsteady tracked points look through a candidate plan: the median
    // over tracks of the residual shake left after smoothing. +∞ when nothing
    // can be measured.
    double planCost(const StabilizationPlan& plan, std::span<const std::vector<Pair>> pairs,
                    std::span<const std::vector<std::int64_t>> ids) const;
    // The refinement's last scored (candidate, cost) table.
    const std::vector<std::pair<double, double>>& lastRefinement() const { return lastRefinement_; }

private:
    struct Progress;
    double coarseSearch(Progress& progress) const;
    double refine(double coarse, Progress& progress);
    std::vector<FrameMotion> solveAll(std::span<const std::vector<Pair>> pairs, double k1) const;

    Filter filter_;
    std::array<double, 2> size_;
    std::array<double, 2> centre_;
    double norm_;
    std::optional<double> k1_;
    std::optional<double> lensHint_;
    std::vector<Buffered> buffered_;
    std::vector<FrameMotion> motions_;
    std::vector<std::pair<double, double>> lastRefinement_;
};

} // namespace tw
