#pragma once

#include "Platform/Foundation/UUID.h"

namespace tw {

// One control point of a tone curve. The id is drawn when the point is made and
// only tracks the point in lists and drags: equality looks at x and y alone.
struct CurvePoint {
    UUID id;
    double x = 0; // input level, 0...1 in use
    double y = 0; // output level, 0...1 in use

    CurvePoint(double x_, double y_) : id(UUID::random()), x(x_), y(y_) {}
    CurvePoint(UUID id_, double x_, double y_) : id(id_), x(x_), y(y_) {}

    friend bool operator==(const CurvePoint& lhs, const CurvePoint& rhs) { return lhs.x == rhs.x && lhs.y == rhs.y; }
};

} // namespace tw
