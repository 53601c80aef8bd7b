#include "Stabilization/RigidFit.h"

#include <cmath>

namespace tw {

FrameMotion rigidFit(std::span<const Point2> from, std::span<const Point2> to, std::span<const std::size_t> indices) {
    if (indices.size() < 2) return {};
    double ax = 0, ay = 0, bx = 0, by = 0;
    for (std::size_t i : indices) ax += from[i][0], ay += from[i][1], bx += to[i][0], by += to[i][1];
    const double n = static_cast<double>(indices.size());
    ax /= n, ay /= n, bx /= n, by /= n;
    double dot = 0, cross = 0;
    for (std::size_t i : indices) {
        const double px = from[i][0] - ax, py = from[i][1] - ay, qx = to[i][0] - bx, qy = to[i][1] - by;
        dot += px * qx + py * qy;
        cross += px * qy - py * qx;
    }
    const double angle = std::atan2(cross, dot), c = std::cos(angle), s = std::sin(angle);
    FrameMotion m;
    m.dAngle = angle;
    m.dx = bx - (c * ax - s * ay);
    m.dy = by - (s * ax + c * ay);
    return m;
}

} // namespace tw
