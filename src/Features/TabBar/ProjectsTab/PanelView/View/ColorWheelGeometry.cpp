#include "Features/TabBar/ProjectsTab/PanelView/View/ColorWheelGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tw {

namespace {

constexpr double radiansPerDegree = std::numbers::pi / 180;

double wrapDegrees(double degrees) {
    const double wrapped = std::fmod(degrees, 360.0);
    return wrapped < 0 ? wrapped + 360 : wrapped;
}

ColorWheelGeometry::Offset atDistance(double hue, double distance) {
    const double theta = (hue + ColorWheelGeometry::hueOffset) * radiansPerDegree;
    return {distance * std::cos(theta), -distance * std::sin(theta)};
}

} // namespace

double ColorWheelGeometry::usableRadius(double width, double height) {
    return std::max(0.0, std::min(width, height) / 2 - rimInset);
}

ColorWheelGeometry::Offset ColorWheelGeometry::puckOffset(double hue, double strength, double radius) {
    return atDistance(hue, strength / 100 * radius);
}

ColorWheelGeometry::Offset ColorWheelGeometry::dragStartOffset(double hue, double strength, double radius) {
    if (!(strength > 0)) return {};
    return atDistance(hue, (snapRadius + (1 - snapRadius) * strength / 100) * radius);
}

ColorWheelGeometry::Reading ColorWheelGeometry::reading(Offset offset, double radius) {
    const double e = std::hypot(offset.x, offset.y) / radius;
    if (e < snapRadius) return {true, 0, 0};
    const double hue = wrapDegrees(std::atan2(-offset.y, offset.x) / radiansPerDegree - hueOffset);
    const double strength = std::clamp((e - snapRadius) / (1 - snapRadius), 0.0, 1.0) * 100;
    return {false, hue, strength};
}

double ColorWheelGeometry::hueAtClockwiseAngle(double degrees) { return wrapDegrees(-hueOffset - degrees); }

} // namespace tw
