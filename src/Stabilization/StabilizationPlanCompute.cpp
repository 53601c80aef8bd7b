/*
 * Turns a stabilisation analysis into one warp matrix per analysed frame and a single crop scale
 * for the whole clip. compute() collects the usable shots in a PlanBuilder, then chooseLocks or
 * chooseLevels writes a choice per shot into it and returns the largest scale the accepted choices
 * need. The corrections made from those choices are faded, reduced until they fit the crop, and
 * bridged across the gaps between shots. The order matters: the crop scale is measured after the
 * fade, and the gaps copy or blend corrections that have already been reduced.
 */
#include "Stabilization/StabilizationPlan.h"
#include "Stabilization/StabilizationStrengthLimits.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

using Trajectory = StabilizationTrajectory;
using Correction = Trajectory::Correction;
using Segment = Trajectory::Segment;

// The lock keeps the camera still even past the strength's cap, up to this zoom.
constexpr double kLockScaleFloor = 1.25;
// Smoothing gains are measured in pixels of a 2160-line frame.
constexpr double kReferenceLines = 2160;

// Working state of one compute() call. It only refers to the analysis, which must outlive it. The
// entries of choices run parallel to segments, so both use the same shot index.
struct PlanBuilder {
    const StabilizationAnalysis& analysis;
    std::size_t count = 0;
    double frameInterval = 1.0 / 30.0;
    std::int64_t baseRadius = 1;
    std::vector<Segment> segments; // the kept ones
    Trajectory::SegmentChoices choices;
    // Filled by compute() after makeBuilder, because it needs the kept segments and the base
    // radius; corrections() reads it, so it must be set before any level or lock is tried.
    Trajectory::ShapeCorrections shape;
    double lensK1 = 0, aspect = 1, radius = 1;

    // Works from the current choices on each call, so a search changes a choice and calls again to
    // see its effect. Callers that pass one shot's index read only that shot's range of the
    // result.
    std::vector<Correction> corrections(std::optional<std::size_t> onlySegment = std::nullopt) const {
        return Trajectory::corrections(analysis, segments, choices, shape, baseRadius, onlySegment);
    }
    bool covered(const Correction& c, double scale) const {
        return Trajectory::keepsFrameCovered(c, scale, lensK1, aspect, radius);
    }
    double coveringFactor(const Correction& c, double scale) const {
        return Trajectory::coveringFactor(c, scale, lensK1, aspect, radius);
    }
    std::vector<double> scales(const std::vector<Correction>& c, Segment range) const {
        return Trajectory::requiredScales(c, range, lensK1, aspect, radius);
    }
    double largestScale(const std::vector<Correction>& c, Segment range) const {
        const auto all = scales(c, range);
        return all.empty() ? 1.0 : *std::max_element(all.begin(), all.end());
    }
};

PlanBuilder makeBuilder(const StabilizationAnalysis& analysis, double baseWindow) {
    const auto& times = analysis.times();
    PlanBuilder b{analysis};
    b.count = times.size();
    // Dividing by count - 1 needs at least two frames; compute() returns an identity plan for
    // shorter clips before coming here.
    const double span = (times.back() - times.front()) / static_cast<double>(b.count - 1);
    b.frameInterval = span > 0 ? span : 1.0 / 30.0;
    const auto n = static_cast<std::int64_t>(b.count);
    // The radius never exceeds half the clip, so a full window can fit. With 21 frames at 30 per
    // second and a window of one second, about 30 frames are asked for and 10 are used.
    b.baseRadius = std::max<std::int64_t>(
        1, std::min((n - 1) / 2, roundedFrames(baseWindow / b.frameInterval)));
    // Shots under about 0.3 seconds, roughly 9 frames at 30 per second, are not kept; their frames
    // are handled by fillGaps instead.
    const std::int64_t shortest = std::max<std::int64_t>(2, roundedFrames(0.3 / b.frameInterval));
    for (const Segment& s : Trajectory::segments(n, analysis.fields().cuts))
        if (s.length() >= shortest) b.segments.push_back(s);
    b.choices = Trajectory::SegmentChoices::neutral(b.segments.size());
    b.lensK1 = analysis.fields().lensK1;
    b.aspect = analysis.aspect();
    // Half the diagonal of a frame of height 1, about 1.02 for a 16:9 picture.
    b.radius = std::sqrt(b.aspect * b.aspect + 1) / 2;
    return b;
}

// Locks each shot when the zoom allows; otherwise the smoothest level that fits.
double chooseLocks(PlanBuilder& b, double limit) {
    double floor = 1;
    for (std::size_t i = 0; i < b.segments.size(); ++i) {
        b.choices.locks[i] = true;
        double g = b.largestScale(b.corrections(i), b.segments[i]);
        if (g <= limit) {
            // Only accepted shots raise the floor. A shot that fits at no level adds nothing here
            // and relies on attenuate to stay inside the crop.
            floor = std::max(floor, g);
            continue;
        }
        b.choices.locks[i] = false;
        b.choices.levels[i] = 0;
        // Goes from the strongest level down, so the first that fits is the highest. The reset to
        // 0 after each failure leaves the shot at the base level when none fits.
        for (int level = Trajectory::kStraightLineLevel; level >= 1; --level) {
            b.choices.levels[i] = level;
            g = b.largestScale(b.corrections(i), b.segments[i]);
            if (g <= limit) {
                floor = std::max(floor, g);
                break;
            }
            b.choices.levels[i] = 0;
        }
    }
    return floor;
}

// Root mean square distance between two sets of corrections over one shot, in reference pixels.
// Half the angle is the shift it causes half a frame height from the centre. A constant x
// difference of 0.001 gives 2.16 pixels.
double smoothingGain(const std::vector<Correction>& c, const std::vector<Correction>& baseline, Segment s) {
    double sum = 0;
    for (std::int64_t j = s.start; j < s.end; ++j) {
        const auto i = static_cast<std::size_t>(j);
        const double dx = c[i].x - baseline[i].x, dy = c[i].y - baseline[i].y;
        const double da = 0.5 * (c[i].angle - baseline[i].angle);
        sum += dx * dx + dy * dy + da * da;
    }
    return std::sqrt(sum / static_cast<double>(s.length())) * kReferenceLines;
}

// Raises a shot above the base level only when the calmer path is worth the
// extra crop it costs.
double chooseLevels(PlanBuilder& b, StabilizationStrength strength, double cap) {
    const auto limits = searchLimits(strength);
    if (!limits || limits->topLevel == 0) return 1;
    // Taken while the choices are still neutral, so each shot's gain is measured against the base
    // level whatever was chosen for earlier shots.
    const std::vector<Correction> baseline = b.corrections();
    std::vector<double> baseScales;
    for (const Segment& s : b.segments) {
        const auto scales = b.scales(baseline, s);
        baseScales.insert(baseScales.end(), scales.begin(), scales.end());
    }
    // The 98th percentile keeps a few extreme frames from setting the reference crop. std::clamp
    // requires that cap is not below 1.
    const double reference = std::clamp(Trajectory::percentile(baseScales, 0.98), 1.0, cap);
    const double ratioNeeded = strength == StabilizationStrength::maximum ? 4 : 5;
    double floor = 1;
    for (std::size_t i = 0; i < b.segments.size(); ++i) {
        for (int level = limits->topLevel; level >= 1; --level) {
            b.choices.levels[i] = level;
            const auto c = b.corrections(i);
            const double g = b.largestScale(c, b.segments[i]);
            const double gain = smoothingGain(c, baseline, b.segments[i]);
            // Extra share of the picture's width lost, in percent. From a reference of 1.10 to
            // 1.20 it is 90.9 - 83.3 = 7.6, so the gain must reach about 38 pixels, or 30 at
            // maximum strength. The minimum of 0.1 keeps the later division finite.
            const double cost = std::max(100 * (1 / reference - 1 / std::max(reference, g)), 0.1);
            const bool worthIt = cost <= 1.5 || (cost <= 8 && gain / cost >= ratioNeeded);
            if (gain >= 1 && g <= limits->scaleLimit && worthIt) {
                floor = std::max(floor, g);
                break;
            }
            b.choices.levels[i] = 0;
        }
    }
    return floor;
}

// Where even the crop cannot hide a correction, it is scaled back, and the
// scaling eased over neighbouring frames so the picture does not jump.
void attenuate(const PlanBuilder& b, std::vector<Correction>& c, double cropScale) {
    std::vector<double> scales = b.scales(c, {0, static_cast<std::int64_t>(c.size())});
    std::vector<double> factors(c.size(), 1.0);
    for (std::size_t j = 0; j < c.size(); ++j)
        if (scales[j] > cropScale + 1e-9) factors[j] = b.coveringFactor(c[j], cropScale);
    for (const Segment& s : b.segments) {
        if (s.length() == 1) continue;
        const std::int64_t r = std::max<std::int64_t>(1, std::min((s.length() - 1) / 2, b.baseRadius));
        const auto first = factors.begin() + s.start;
        // The shot's factors are copied out and softened alone, so a strong reduction in one shot
        // does not leak across a cut into the next.
        const std::vector<double> own(first, first + s.length());
        const auto softened = Trajectory::softenWeights(own, r);
        std::copy(softened.begin(), softened.end(), first);
    }
    for (std::size_t j = 0; j < c.size(); ++j) {
        const Correction scaled = c[j] * factors[j];
        // Easing can leave a frame with a factor larger than it can bear, so coverage is tested
        // again and the factor lowered where needed.
        if (!b.covered(scaled, cropScale)) factors[j] *= b.coveringFactor(scaled, cropScale);
        c[j] = c[j] * factors[j];
    }
}

// Frames between kept shots (too short to smooth) ease from one neighbour's
// correction to the next; leading and trailing frames hold the nearest one.
void fillGaps(const PlanBuilder& b, std::vector<Correction>& c, double cropScale) {
    std::vector<bool> inShot(c.size(), false);
    for (const Segment& s : b.segments)
        std::fill(inShot.begin() + s.start, inShot.begin() + s.end, true);
    const auto n = static_cast<std::int64_t>(c.size());
    for (std::int64_t j = 0; j < n;) {
        if (inShot[static_cast<std::size_t>(j)]) {
            ++j;
            continue;
        }
        std::int64_t end = j;
        while (end < n && !inShot[static_cast<std::size_t>(end)]) ++end;
        // The frames on either side of the gap; -1 or n means there is none. Both lie in kept
        // shots, so this function never changes them and the blend has fixed ends.
        const std::int64_t a = j - 1, bIndex = end;
        for (std::int64_t k = j; k < end; ++k) {
            auto& target = c[static_cast<std::size_t>(k)];
            if (a >= 0 && bIndex < n) {
                const double t = static_cast<double>(k - a) / static_cast<double>(bIndex - a);
                // Smoothstep, flat at both ends. For a gap between frames 9 and 13, t is 0.25, 0.5
                // and 0.75, and e is about 0.16, 0.5 and 0.84.
                const double e = t * t * (3 - 2 * t);
                const Correction& from = c[static_cast<std::size_t>(a)];
                const Correction& to = c[static_cast<std::size_t>(bIndex)];
                target = {from.x + (to.x - from.x) * e,         from.y + (to.y - from.y) * e,
                          from.angle + (to.angle - from.angle) * e, from.zoom + (to.zoom - from.zoom) * e,
                          from.stretch + (to.stretch - from.stretch) * e, from.shear + (to.shear - from.shear) * e};
                // A blend of two corrections that each fit the crop need not fit it itself.
                if (!b.covered(target, cropScale)) target = target * b.coveringFactor(target, cropScale);
            } else if (bIndex < n) {
                target = c[static_cast<std::size_t>(bIndex)];
            } else if (a >= 0) {
                // If no shot was kept, neither neighbour exists and the corrections stay as
                // attenuate left them.
                target = c[static_cast<std::size_t>(a)];
            }
        }
        j = end;
    }
}

// A plan that changes nothing: identity matrices, scale 1 and no lens term. It also works for an
// analysis without frames.
std::shared_ptr<const StabilizationPlan> identityPlan(const StabilizationAnalysis& analysis) {
    return std::make_shared<const StabilizationPlan>(
        analysis.times(), std::vector<Matrix3x3>(analysis.times().size(), Matrix3x3::identity()), 1.0, 0.0,
        analysis.aspect());
}

} // namespace

std::shared_ptr<const StabilizationPlan> StabilizationPlan::compute(const StabilizationAnalysis& analysis,
                                                                    StabilizationStrength strength, bool lockCamera,
                                                                    double baseWindow) {
    if (analysis.times().size() <= 1 || strength == StabilizationStrength::off) return identityPlan(analysis);
    PlanBuilder b = makeBuilder(analysis, baseWindow);
    const auto n = static_cast<std::int64_t>(b.count);
    b.shape = Trajectory::shapeCorrections(analysis, b.segments, b.baseRadius);

    const double cap = cropCap(strength);
    // A cap of 1.10 becomes 1.25 for a locked camera, while a cap above 1.25 stays as it is.
    const double lockLimit = std::max(cap, kLockScaleFloor);
    const double floor = lockCamera ? chooseLocks(b, lockLimit) : chooseLevels(b, strength, cap);

    std::vector<Correction> c = b.corrections();
    Trajectory::applySpeedFade(c, analysis, b.frameInterval, b.baseRadius);
    const double limit = lockCamera ? lockLimit : cap;
    const double p98 = Trajectory::percentile(b.scales(c, {0, n}), 0.98);
    // The crop covers the chosen shots and 98 percent of the frames, but never passes the limit.
    // With floor 1.08, p98 1.12 and limit 1.10 it is 1.10, and attenuate reduces the frames that
    // need more.
    const double cropScale = std::min(std::max({floor, p98, 1.0}), limit);
    attenuate(b, c, cropScale);
    fillGaps(b, c, cropScale);

    std::vector<Matrix3x3> matrices;
    matrices.reserve(c.size());
    for (const Correction& correction : c) matrices.push_back(frameMatrix(correction, cropScale, b.aspect));
    return std::make_shared<const StabilizationPlan>(analysis.times(), std::move(matrices), cropScale, b.lensK1,
                                                     b.aspect);
}

} // namespace tw
