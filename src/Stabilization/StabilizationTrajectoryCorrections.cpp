/*
 * Turns per-frame motion deltas into the corrections that carry a shaky path onto a calm one. Each
 * channel is handled segment by segment: segmentPath sums the deltas, then one of three helpers
 * chooses a target path and returns target minus path. The zoom, stretch and shear results of
 * shapeCorrections are handed to corrections, which joins them with x, y and angle. applySpeedFade
 * then scales the joined list in place.
 */
#include "Stabilization/StabilizationTrajectory.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

using Trajectory = StabilizationTrajectory;

// A single NaN or infinity would spoil the running sum for the rest of its segment, so it counts
// as no motion.
double finiteOrZero(float value) { return std::isfinite(value) ? static_cast<double>(value) : 0.0; }

// The camera path of one segment: the running sum of its deltas, the first
// delta dropped because motion across a cut is not camera shake.
std::vector<double> segmentPath(const Trajectory::Channel& channel, Trajectory::Segment segment, bool withDrift) {
    std::vector<double> path(static_cast<std::size_t>(segment.length()), 0.0);
    double sum = 0;
    // Starting at 1 leaves path[0] at 0: the deltas 5, 1, 2 give the path 0, 1, 3.
    for (std::int64_t j = 1; j < segment.length(); ++j) {
        const auto i = static_cast<std::size_t>(segment.start + j);
        sum += finiteOrZero(channel.deltas[i]) + (withDrift ? finiteOrZero(channel.drift[i]) : 0.0);
        path[static_cast<std::size_t>(j)] = sum;
    }
    return path;
}

// Aims at the middle of the path's range, which keeps the largest move as small as a fixed target
// allows: the path 0, 1, 4 gives 2, 1, -2. The path must not be empty, since both extremes are
// dereferenced.
std::vector<double> lockedCorrection(const std::vector<double>& path) {
    const auto [low, high] = std::minmax_element(path.begin(), path.end());
    const double middle = (*high + *low) / 2;
    std::vector<double> result(path.size());
    for (std::size_t j = 0; j < path.size(); ++j) result[j] = middle - path[j];
    return result;
}

std::vector<double> straightLineCorrection(const std::vector<double>& path) {
    const auto [a, b] = Trajectory::lineFit(path, 0, static_cast<std::int64_t>(path.size()));
    std::vector<double> result(path.size());
    for (std::size_t j = 0; j < path.size(); ++j) result[j] = a + b * static_cast<double>(j) - path[j];
    return result;
}

std::vector<double> smoothedCorrection(const std::vector<double>& path, int level, Trajectory::Segment segment,
                                       std::int64_t frameCount, const Trajectory::ChannelOptions& options) {
    const double multiplier = Trajectory::levelWindows[static_cast<std::size_t>(level)];
    // The cap keeps the 2·radius + 1 window within the segment: base radius 15 at level 2 asks for
    // 60, but a segment of 41 frames allows 20. The outer max gives segments of one or two frames
    // a radius of 1 instead of 0.
    const std::int64_t radius = std::max<std::int64_t>(
        1, std::min(roundedFrames(static_cast<double>(options.baseRadius) * multiplier), (segment.length() - 1) / 2));
    // An end that meets a cut continues the path's trend, while the clip's own first and last
    // frames repeat the end value unless extrapolateAlways is set.
    const bool atStart = segment.start > 0 || options.extrapolateAlways;
    const bool atEnd = segment.end < frameCount || options.extrapolateAlways;
    std::vector<double> result = Trajectory::gaussianSmooth(path, radius, atStart, atEnd);
    for (std::size_t j = 0; j < path.size(); ++j) result[j] -= path[j];
    return result;
}

} // namespace

std::vector<double> StabilizationTrajectory::channelCorrections(const Channel& channel,
                                                                std::span<const Segment> segments,
                                                                const SegmentChoices& choices,
                                                                const ChannelOptions& options) {
    const auto frameCount = static_cast<std::int64_t>(channel.deltas.size());
    std::vector<double> result(channel.deltas.size(), 0.0);
    for (std::size_t s = 0; s < segments.size(); ++s) {
        // Skipped segments keep their zeros, so a result made for one segment is meaningful only
        // inside it.
        if (options.onlySegment && *options.onlySegment != s) continue;
        const Segment segment = segments[s];
        if (segment.length() <= 0) continue;
        const bool locked = !options.forceBase && choices.locks[s];
        std::vector<double> correction;
        if (locked) {
            // Drift is read by the same index as the deltas, so it joins in only when the two
            // lengths match; an empty span means a lock without drift.
            const bool withDrift = channel.drift.size() == channel.deltas.size();
            correction = lockedCorrection(segmentPath(channel, segment, withDrift));
        } else {
            // The clamp matters because smoothedCorrection indexes levelWindows, which has entries
            // for levels 0 to 3 only; level 4 branches off to the straight line.
            const int level = options.forceBase ? 0 : std::clamp(choices.levels[s], 0, kStraightLineLevel);
            const std::vector<double> path = segmentPath(channel, segment, false);
            correction = level == kStraightLineLevel ? straightLineCorrection(path)
                                                     : smoothedCorrection(path, level, segment, frameCount, options);
        }
        // Segments must lie within the channel, as the copy writes from segment.start without a
        // bounds check.
        std::copy(correction.begin(), correction.end(), result.begin() + segment.start);
    }
    return result;
}

StabilizationTrajectory::ShapeCorrections StabilizationTrajectory::shapeCorrections(
    const StabilizationAnalysis& analysis, std::span<const Segment> segments, std::int64_t baseRadius) {
    const auto& f = analysis.fields();
    // Testing dZoom alone is enough: StabilizationAnalysis::make accepts these three arrays only
    // when all are empty or all have one value per frame.
    if (f.dZoom.empty()) return {};
    const SegmentChoices choices = SegmentChoices::neutral(segments.size());
    const ChannelOptions options{baseRadius, true, true, std::nullopt};
    return {channelCorrections({f.dZoom, {}}, segments, choices, options),
            channelCorrections({f.dStretch, {}}, segments, choices, options),
            channelCorrections({f.dShear, {}}, segments, choices, options)};
}

std::vector<StabilizationTrajectory::Correction> StabilizationTrajectory::corrections(
    const StabilizationAnalysis& analysis, std::span<const Segment> segments, const SegmentChoices& choices,
    const ShapeCorrections& shape, std::int64_t baseRadius, std::optional<std::size_t> onlySegment) {
    const auto& f = analysis.fields();
    const ChannelOptions options{baseRadius, false, false, onlySegment};
    const auto x = channelCorrections({f.dx, f.driftX}, segments, choices, options);
    const auto y = channelCorrections({f.dy, f.driftY}, segments, choices, options);
    const auto angle = channelCorrections({f.dAngle, f.driftAngle}, segments, choices, options);
    std::vector<Correction> result(x.size());
    // Without shape data the three fields stay 0, which means scale e^0 = 1 and no deformation.
    const bool hasShape = shape.zoom.size() == x.size();
    for (std::size_t i = 0; i < result.size(); ++i) {
        result[i] = {x[i], y[i], angle[i], 0, 0, 0};
        if (hasShape) {
            result[i].zoom = shape.zoom[i];
            result[i].stretch = shape.stretch[i];
            result[i].shear = shape.shear[i];
        }
    }
    return result;
}

void StabilizationTrajectory::applySpeedFade(std::vector<Correction>& corrections,
                                             const StabilizationAnalysis& analysis, double frameInterval,
                                             std::int64_t baseRadius) {
    const auto& f = analysis.fields();
    const auto count = static_cast<std::int64_t>(corrections.size());
    // Written as a negation so that a NaN interval is turned away along with zero and negative
    // ones.
    if (count == 0 || !(frameInterval > 0)) return;
    // Looks about a third of a second to each side: at 30 frames a second, 0.33 · 30 = 9.9 rounds
    // to 10, a window of up to 21 frames.
    const std::int64_t reach = std::max<std::int64_t>(1, roundedFrames(0.33 / frameInterval));
    std::vector<double> weights(corrections.size(), 1.0);
    bool faded = false;
    for (std::int64_t k = 0; k < count; ++k) {
        const std::int64_t first = std::max<std::int64_t>(0, k - reach), last = std::min(k + reach, count - 1);
        double sx = 0, sy = 0;
        for (std::int64_t i = first; i <= last; ++i) {
            // Deltas are summed with their signs, so back-and-forth shake cancels out while a
            // steady pan adds up.
            sx += finiteOrZero(f.dx[static_cast<std::size_t>(i)]);
            sy += finiteOrZero(f.dy[static_cast<std::size_t>(i)]);
        }
        // Divides by the frames really summed, so the shorter windows near the clip's ends are not
        // read as slower motion.
        const double speed = std::hypot(sx, sy) / (frameInterval * static_cast<double>(last - first + 1));
        if (speed > 0.9) {
            const double t = std::min((speed - 0.9) / 0.3, 1.0);
            // A smoothstep from full correction at speed 0.9 to none at 1.2: speed 1.05 gives t =
            // 0.5 and weight 1 - 0.25 · 2 = 0.5.
            weights[static_cast<std::size_t>(k)] = 1 - t * t * (3 - 2 * t);
            faded = true;
        }
    }
    if (!faded) return;
    weights = softenWeights(weights, baseRadius);
    // Scaling all six fields moves a correction towards doing nothing; zoom is a logarithm, so
    // weight 0.5 takes the square root of its scale.
    for (std::size_t i = 0; i < corrections.size(); ++i)
        if (weights[i] < 1) corrections[i] = corrections[i] * std::max(weights[i], 0.0);
}

} // namespace tw
