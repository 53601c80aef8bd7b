#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/CurvePoint.h"

#include <span>

namespace tw {

// The tone curve through control points sorted by ascending x, at input level x:
// a monotone piecewise cubic Hermite curve (Fritsch-Carlson tangent limiting), so
// it never overshoots between points that rise or stay level. Flat outside the
// first and last points; fewer than two points give the identity. Not clamped.
double interpolateCurve(std::span<const CurvePoint> points, double x);

} // namespace tw
