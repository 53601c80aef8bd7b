#pragma once

#include <algorithm>
#include <cmath>

namespace tw {

// Plain 64-bit geometry values of the crop model.
struct Point2D {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point2D&, const Point2D&) = default;
};

struct Size2D {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size2D&, const Size2D&) = default;
};

// Origin and size; a rectangle read from a document may have a negative size.
struct Rect2D {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double minX() const { return std::min(x, x + width); }
    double minY() const { return std::min(y, y + height); }
    double maxX() const { return std::max(x, x + width); }
    double maxY() const { return std::max(y, y + height); }
    double absWidth() const { return std::abs(width); }
    double absHeight() const { return std::abs(height); }
    Point2D centre() const { return {x + width / 2, y + height / 2}; }
    bool isFinite() const {
        return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height);
    }

    // The rectangle spanned by two corners.
    static Rect2D spanning(Point2D a, Point2D b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y)};
    }
    static Rect2D centred(Point2D c, double w, double h) { return {c.x - w / 2, c.y - h / 2, w, h}; }

    friend bool operator==(const Rect2D&, const Rect2D&) = default;
};

} // namespace tw
