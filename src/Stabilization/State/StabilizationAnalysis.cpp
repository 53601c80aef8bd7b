/*
 * Lets an analysis come into being only when its per-frame arrays line up, so later code can index
 * dx, dy and dAngle by frame, and tells whether the frame times span a given range.
 */
#include "Stabilization/State/StabilizationAnalysis.h"

#include <cstdio>
#include <cstdlib>

namespace tw {

namespace {

// A triple is all or nothing, so testing one of its arrays for emptiness answers for the other
// two.
bool tripleAgrees(const std::vector<float>& a, const std::vector<float>& b, const std::vector<float>& c,
                  std::size_t n) {
    return (a.empty() && b.empty() && c.empty()) || (a.size() == n && b.size() == n && c.size() == n);
}

} // namespace

std::shared_ptr<const StabilizationAnalysis> StabilizationAnalysis::make(Fields fields) {
    const std::size_t n = fields.times.size();
    const bool valid = fields.dx.size() == n && fields.dy.size() == n && fields.dAngle.size() == n &&
                       tripleAgrees(fields.driftX, fields.driftY, fields.driftAngle, n) &&
                       tripleAgrees(fields.dZoom, fields.dStretch, fields.dShear, n);
    if (!valid) {
        std::fprintf(stderr, "StabilizationAnalysis: per-frame arrays disagree with %zu frame times\n", n);
        std::abort();
    }
    return std::shared_ptr<const StabilizationAnalysis>(new StabilizationAnalysis(std::move(fields)));
}

bool StabilizationAnalysis::covers(double start, double end) const {
    const auto& t = fields_.times;
    if (t.empty()) return false;
    // Allows half the average frame spacing at each end: times 0, 0.1, 0.2 cover -0.05 to 0.25. A
    // lone frame has no spacing to measure, hence the fixed value.
    const double tolerance =
        t.size() == 1 ? 1.0 / 60.0 : (t.back() - t.front()) / static_cast<double>(t.size() - 1) * 0.5;
    return start >= t.front() - tolerance && end <= t.back() + tolerance;
}

} // namespace tw
