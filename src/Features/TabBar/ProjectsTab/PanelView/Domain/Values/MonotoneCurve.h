#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/CurvePoint.h"

#include <span>
#include <vector>

namespace tw {

// A tone curve prepared once from its control points (sorted by ascending x) and
// evaluated many times, as a lookup table is filled. See interpolateCurve.
class MonotoneCurve {
public:
    explicit MonotoneCurve(std::span<const CurvePoint> points);

    double operator()(double x) const;

private:
    std::vector<double> xs_;
    std::vector<double> ys_;
    std::vector<double> tangents_;
};

} // namespace tw
