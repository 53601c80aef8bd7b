#pragma once

#include "Stabilization/State/StabilizationAnalysis.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace tw {

// The building blocks that turn a clip's measured camera motion into a calm
// path: per-frame corrections, the smoothing they are made with, and the test
// that a corrected, zoomed frame still fills the picture. The plan builder
// decides levels, locks and the crop scale; everything here is plain maths.
//
// Frame coordinates are centred: y spans -0.5 ... 0.5 and x spans
// -aspect/2 ... aspect/2, so translations are in frame heights.
struct StabilizationTrajectory {
    struct Matrix2 {
        double a = 1, b = 0; // first row
        double c = 0, d = 1; // second row
        std::array<double, 2> operator*(std::array<double, 2> v) const { return {a * v[0] + b * v[1], c * v[0] + d * v[1]}; }
    };

    // The move that takes a frame from the shaky path onto the calm one.
    struct Correction {
        double x = 0, y = 0; // frame heights
        double angle = 0;    // radians, counter-clockwise
        double zoom = 0;     // natural log of the scale
        double stretch = 0, shear = 0;

        Correction operator*(double factor) const {
            return {x * factor, y * factor, angle * factor, zoom * factor, stretch * factor, shear * factor};
        }
        // L = e^zoom · R(angle) · S, S with rows (1 + stretch, shear), (shear, 1 - stretch).
        Matrix2 linear() const;
        Matrix2 inverseLinear() const;
        friend bool operator==(const Correction&, const Correction&) = default;
    };

    // A half-open range of frames [start, end) smoothed on its own (one shot).
    struct Segment {
        std::int64_t start = 0;
        std::int64_t end = 0;
        std::int64_t length() const { return end - start; }
        friend bool operator==(const Segment&, const Segment&) = default;
    };

    // What the plan builder has chosen per segment: a smoothing level 0...4 and
    // whether the camera is locked there.
    struct SegmentChoices {
        std::vector<int> levels;
        std::vector<bool> locks;
        static SegmentChoices neutral(std::size_t segmentCount) {
            return {std::vector<int>(segmentCount, 0), std::vector<bool>(segmentCount, false)};
        }
    };

    // Radius multipliers of levels 0...3; level 4 fits a straight line instead.
    static constexpr std::array<double, 4> levelWindows{1, 2, 4, 8};
    static constexpr int kStraightLineLevel = 4;

    static std::vector<Segment> segments(std::int64_t count, std::span<const std::int64_t> cuts);

    // A Gaussian of 2·radius + 1 taps (sigma radius/2). Beyond the ends the
    // samples either continue the least-squares line of the nearest radius + 1
    // values or repeat the end value.
    static std::vector<double> gaussianSmooth(std::span<const double> values, std::int64_t radius,
                                              bool extrapolateStart, bool extrapolateEnd);

    // (a, b) of the least-squares line a + b·i over the absolute indices [from, to).
    static std::pair<double, double> lineFit(std::span<const double> values, std::int64_t from, std::int64_t to);

    // One motion channel's input: its per-frame deltas and, for x, y and angle,
    // the slow drift that only a locked segment follows.
    struct Channel {
        std::span<const float> deltas;
        std::span<const float> drift; // empty: none
    };

    struct ChannelOptions {
        std::int64_t baseRadius = 1; // H, in frames
        bool forceBase = false;      // level 0 everywhere, locks ignored
        bool extrapolateAlways = false;
        std::optional<std::size_t> onlySegment; // none: every segment
    };

    // Corrections of one channel; frames outside the processed segments stay 0.
    static std::vector<double> channelCorrections(const Channel& channel, std::span<const Segment> segments,
                                                  const SegmentChoices& choices, const ChannelOptions& options);

    // Zoom, stretch and shear: always base smoothing extrapolated at both ends,
    // independent of levels and locks, so the plan builder computes them once.
    struct ShapeCorrections {
        std::vector<double> zoom, stretch, shear; // empty when the analysis has none
    };
    static ShapeCorrections shapeCorrections(const StabilizationAnalysis& analysis, std::span<const Segment> segments,
                                             std::int64_t baseRadius);

    // The six channels combined, one correction per analysed frame.
    static std::vector<Correction> corrections(const StabilizationAnalysis& analysis,
                                               std::span<const Segment> segments, const SegmentChoices& choices,
                                               const ShapeCorrections& shape, std::int64_t baseRadius,
                                               std::optional<std::size_t> onlySegment = std::nullopt);

    // Whether the output frame, zoomed by `scale`, samples only inside the
    // source after the correction (through the lens model when lensK1 != 0).
    // `radius` is the half diagonal, √(aspect² + 1) / 2.
    static bool keepsFrameCovered(const Correction& correction, double scale, double lensK1, double aspect,
                                  double radius);

    // The smallest crop scale in [1, 3] that keeps each frame of `range` covered
    // (3 when even that does not).
    static std::vector<double> requiredScales(std::span<const Correction> corrections, Segment range, double lensK1,
                                              double aspect, double radius);
    static double requiredScale(const Correction& correction, double lensK1, double aspect, double radius);

    // The largest tested factor f in [0, 1] with f·correction covered at `scale`.
    static double coveringFactor(const Correction& correction, double scale, double lensK1, double aspect,
                                 double radius);

    // Element ⌊(n - 1)·fraction⌋ of the sorted values; 1 for none.
    static double percentile(std::vector<double> values, double fraction);

    // Each weight below 1 spreads over its window as a minimum, then the whole
    // list is smoothed, so a fade starts and ends gently.
    static std::vector<double> softenWeights(std::span<const double> weights, std::int64_t radius);

    // Fades corrections out where the camera pans faster than 0.9 frame
    // heights a second: there the motion is wanted and a correction would fight it.
    static void applySpeedFade(std::vector<Correction>& corrections, const StabilizationAnalysis& analysis,
                               double frameInterval, std::int64_t baseRadius);
};

// Rounds halves away from zero, the rounding every frame count here uses.
std::int64_t roundedFrames(double value);

} // namespace tw
