#include "Stabilization/StabilizationAnalysisAssembly.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tw {

namespace {

constexpr double kCutRetention = 0.25;
constexpr double kCutShift = 0.08;       // of the frame diagonal
constexpr double kAnchorShift = 0.02;    // frame heights
constexpr double kAnchorAngle = 0.004;   // radians
constexpr double kOdometryWeight = 0.01;
constexpr double kPivot = 1e-12;

using Drift = StabilizationAnalysisAssembly::Drift;

Drift operator-(const Drift& a, const Drift& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Drift scaled(const Drift& a, double f) { return {a[0] * f, a[1] * f, a[2] * f}; }
void addTo(Drift& a, const Drift& b, double f) {
    for (std::size_t c = 0; c < 3; ++c) a[c] += b[c] * f;
}

std::vector<std::size_t> segmentIDs(std::size_t n, std::span<const std::int64_t> cuts) {
    std::vector<std::size_t> id(n, 0);
    for (std::size_t j = 1; j < n; ++j)
        id[j] = std::binary_search(cuts.begin(), cuts.end(), static_cast<std::int64_t>(j)) ? j : id[j - 1];
    return id;
}

struct Measurement {
    std::size_t key, frame;
    Drift value;
};

// Solves the dense normal equations of one segment's pose graph in place by
// Gauss–Jordan elimination; entries without a usable pivot are left out.
std::map<std::size_t, Drift> solvePoseGraph(const std::vector<std::size_t>& nodes, std::size_t segmentStart,
                                            const std::vector<Measurement>& anchors, const std::vector<Drift>& path) {
    const std::size_t m = nodes.size();
    const auto index = [&](std::size_t node) {
        return static_cast<std::size_t>(std::lower_bound(nodes.begin(), nodes.end(), node) - nodes.begin());
    };
    std::vector<std::vector<double>> a(m, std::vector<double>(m, 0));
    std::vector<Drift> b(m, Drift{});
    const auto link = [&](std::size_t u, std::size_t v, const Drift& value, double w) {
        a[u][u] += w, a[v][v] += w, a[u][v] -= w, a[v][u] -= w;
        addTo(b[v], value, w);
        addTo(b[u], value, -w);
    };
    for (const Measurement& anchor : anchors) link(index(anchor.key), index(anchor.frame), anchor.value, 1);
    for (std::size_t i = 0; i + 1 < m; ++i)
        link(i, i + 1, path[nodes[i + 1]] - path[nodes[i]], kOdometryWeight);
    const std::size_t s = index(segmentStart);
    std::fill(a[s].begin(), a[s].end(), 0.0);
    a[s][s] = 1;
    b[s] = path[segmentStart];

    for (std::size_t col = 0; col < m; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < m; ++r)
            if (std::abs(a[r][col]) > std::abs(a[pivot][col])) pivot = r;
        if (!(std::abs(a[pivot][col]) > kPivot)) continue;
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        for (std::size_t r = 0; r < m; ++r) {
            if (r == col) continue;
            const double factor = a[r][col] / a[col][col];
            if (factor == 0) continue;
            for (std::size_t c = col; c < m; ++c) a[r][c] -= factor * a[col][c];
            addTo(b[r], b[col], -factor);
        }
    }
    std::map<std::size_t, Drift> corrections;
    for (std::size_t i = 0; i < m; ++i)
        if (std::abs(a[i][i]) > kPivot) corrections[nodes[i]] = scaled(b[i], 1 / a[i][i]) - path[nodes[i]];
    return corrections;
}

} // namespace

std::vector<std::int64_t> StabilizationAnalysisAssembly::findCuts(std::vector<FrameMotion>& motions,
                                                                  std::span<const double> retention, double aspect) {
    std::vector<std::int64_t> cuts;
    const double diagonal = std::sqrt(aspect * aspect + 1);
    for (std::size_t i = 1; i < motions.size(); ++i) {
        const bool lost = i < retention.size() && retention[i] < kCutRetention;
        const bool jumped = std::hypot(motions[i].dx, motions[i].dy) / diagonal > kCutShift;
        if (!lost && !jumped) continue;
        cuts.push_back(static_cast<std::int64_t>(i));
        motions[i] = FrameMotion{};
    }
    return cuts;
}

void StabilizationAnalysisAssembly::fillShapeGaps(std::vector<FrameMotion>& motions, std::span<const std::int64_t> cuts) {
    const std::size_t n = motions.size();
    std::vector<std::size_t> bounds{0};
    for (std::int64_t c : cuts)
        if (c > 0 && static_cast<std::size_t>(c) < n) bounds.push_back(static_cast<std::size_t>(c));
    bounds.push_back(n);
    const auto isCut = [&](std::size_t i) {
        return std::binary_search(cuts.begin(), cuts.end(), static_cast<std::int64_t>(i));
    };
    for (std::size_t s = 0; s + 1 < bounds.size(); ++s) {
        std::vector<std::size_t> shaped;
        for (std::size_t i = bounds[s]; i < bounds[s + 1]; ++i)
            if (motions[i].hasShape) shaped.push_back(i);
        if (shaped.empty()) continue;
        for (std::size_t i = bounds[s]; i < bounds[s + 1]; ++i) {
            if (motions[i].hasShape || isCut(i) || i == 0) continue;
            const auto after = std::upper_bound(shaped.begin(), shaped.end(), i);
            FrameMotion& m = motions[i];
            if (after == shaped.begin() || after == shaped.end()) {
                const FrameMotion& near = motions[after == shaped.end() ? shaped.back() : *after];
                m.dZoom = near.dZoom, m.dStretch = near.dStretch, m.dShear = near.dShear;
                continue;
            }
            const FrameMotion& a = motions[*(after - 1)];
            const FrameMotion& b = motions[*after];
            const double w = static_cast<double>(i - *(after - 1)) / static_cast<double>(*after - *(after - 1));
            m.dZoom = a.dZoom + (b.dZoom - a.dZoom) * w;
            m.dStretch = a.dStretch + (b.dStretch - a.dStretch) * w;
            m.dShear = a.dShear + (b.dShear - a.dShear) * w;
        }
    }
}

std::vector<Drift> StabilizationAnalysisAssembly::fitDrift(std::span<const FrameMotion> motions,
                                                           std::span<const StabilizationAnchorFit::Result> anchors,
                                                           std::span<const std::int64_t> cuts) {
    const std::size_t n = motions.size();
    std::vector<Drift> drift(n, Drift{});
    if (n <= 2 || anchors.empty()) return drift;
    const auto segment = segmentIDs(n, cuts);
    std::vector<Drift> path(n, Drift{});
    for (std::size_t j = 1; j < n; ++j)
        path[j] = {path[j - 1][0] + motions[j].dx, path[j - 1][1] + motions[j].dy, path[j - 1][2] + motions[j].dAngle};

    std::map<std::size_t, std::vector<Measurement>> bySegment;
    for (const auto& r : anchors) {
        if (r.key < 0 || r.frame < 0 || r.key >= r.frame || static_cast<std::size_t>(r.frame) >= n) continue;
        const auto key = static_cast<std::size_t>(r.key), frame = static_cast<std::size_t>(r.frame);
        if (segment[key] != segment[frame]) continue;
        const Drift along = path[frame] - path[key];
        if (!(std::abs(r.motion.dx - along[0]) < kAnchorShift && std::abs(r.motion.dy - along[1]) < kAnchorShift &&
              std::abs(r.motion.dAngle - along[2]) < kAnchorAngle))
            continue;
        bySegment[segment[key]].push_back({key, frame, {r.motion.dx, r.motion.dy, r.motion.dAngle}});
    }

    std::map<std::size_t, Drift> corrections;
    for (const auto& [start, kept] : bySegment) {
        std::vector<std::size_t> nodes{start};
        for (const Measurement& m : kept) nodes.push_back(m.key), nodes.push_back(m.frame);
        std::sort(nodes.begin(), nodes.end());
        nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
        if (nodes.size() < 2) {
            corrections[start] = Drift{};
            continue;
        }
        corrections.merge(solvePoseGraph(nodes, start, kept, path));
    }
    for (auto it = corrections.begin(); it != corrections.end(); ++it) {
        const auto next = std::next(it);
        if (next == corrections.end()) break;
        const std::size_t a = it->first, b = next->first;
        if (segment[a] != segment[b]) continue;
        const Drift rate = scaled(next->second - it->second, 1.0 / static_cast<double>(b - a));
        for (std::size_t j = a + 1; j <= b; ++j) drift[j] = rate;
    }
    return drift;
}

std::shared_ptr<const StabilizationPlan> StabilizationAnalysisAssembly::makePlanCandidate(
    const std::vector<FrameMotion>& motions, double k, std::span<const double> retention, double aspect,
    double frameRate) {
    if (motions.size() < 2) return nullptr;
    std::vector<FrameMotion> copy = motions;
    const auto cuts = findCuts(copy, retention.first(std::min(retention.size(), copy.size())), aspect);
    fillShapeGaps(copy, cuts);
    std::vector<double> times(copy.size());
    for (std::size_t i = 0; i < times.size(); ++i) times[i] = static_cast<double>(i) / frameRate;
    const auto analysis = record(copy, std::move(times), aspect, k, cuts, {});
    return StabilizationPlan::compute(*analysis, StabilizationStrength::recommended, false, 0.67);
}

std::optional<double> StabilizationAnalysisAssembly::lensHint(double focalLength, double aspect) {
    if (!std::isfinite(focalLength) || focalLength < 8 || focalLength > 400 || !(aspect > 0)) return std::nullopt;
    const double longSide = std::max(aspect, 1.0), shortSide = std::min(aspect, 1.0);
    const double t = std::sqrt(longSide * longSide + shortSide * shortSide) * 0.5 / longSide / (focalLength / 34.6);
    return std::max(-t * t / 3, -1.5);
}

std::array<std::array<float, 3>, 3> StabilizationAnalysisAssembly::priorTransform(const FrameMotion& motion,
                                                                                   double width, double height) {
    const double c = std::cos(motion.dAngle), s = std::sin(motion.dAngle);
    const double tx = width / 2 - width / 2 * c + height / 2 * s + height * motion.dx;
    const double ty = height / 2 - height / 2 * c - width / 2 * s + height * motion.dy;
    return {{{static_cast<float>(c), static_cast<float>(s), 0},
             {static_cast<float>(-s), static_cast<float>(c), 0},
             {static_cast<float>(tx), static_cast<float>(ty), 1}}};
}

SharedStabilizationAnalysis StabilizationAnalysisAssembly::record(std::span<const FrameMotion> motions,
                                                                  std::vector<double> times, double aspect, double k1,
                                                                  std::vector<std::int64_t> cuts,
                                                                  std::span<const Drift> drift) {
    StabilizationAnalysis::Fields f;
    f.id = UUID::random();
    f.aspect = aspect;
    f.lensK1 = k1;
    f.cuts = std::move(cuts);
    f.frameTiming = StabilizationAnalysis::kCurrentFrameTiming;
    for (const FrameMotion& m : motions) {
        f.dx.push_back(static_cast<float>(m.dx));
        f.dy.push_back(static_cast<float>(m.dy));
        f.dAngle.push_back(static_cast<float>(m.dAngle));
        f.dZoom.push_back(static_cast<float>(m.dZoom));
        f.dStretch.push_back(static_cast<float>(m.dStretch));
        f.dShear.push_back(static_cast<float>(m.dShear));
    }
    if (drift.size() == times.size())
        for (const Drift& d : drift) {
            f.driftX.push_back(static_cast<float>(d[0]));
            f.driftY.push_back(static_cast<float>(d[1]));
            f.driftAngle.push_back(static_cast<float>(d[2]));
        }
    f.times = std::move(times);
    return StabilizationAnalysis::make(std::move(f));
}

} // namespace tw
