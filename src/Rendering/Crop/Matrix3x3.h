#pragma once

#include "Rendering/Crop/Rect2D.h"

#include <array>

namespace tw {

// A 3x3 matrix of 64-bit floats acting on column vectors (x, y, 1), stored by rows.
struct Matrix3x3 {
    std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};

    static Matrix3x3 identity() { return {}; }
    static Matrix3x3 fromRows(std::array<double, 3> r0, std::array<double, 3> r1, std::array<double, 3> r2) {
        return {{r0[0], r0[1], r0[2], r1[0], r1[1], r1[2], r2[0], r2[1], r2[2]}};
    }

    double operator()(int row, int column) const { return m[static_cast<std::size_t>(row * 3 + column)]; }
    std::array<double, 3> row(int r) const { return {(*this)(r, 0), (*this)(r, 1), (*this)(r, 2)}; }

    Matrix3x3 transposed() const;
    // The inverse by cofactors; a singular matrix gives non-finite entries.
    Matrix3x3 inverse() const;
    bool isFinite() const;
    // Multiplies (x, y, 1) and divides by the third component.
    Point2D apply(Point2D p) const;

    friend Matrix3x3 operator*(const Matrix3x3& a, const Matrix3x3& b);
    friend bool operator==(const Matrix3x3&, const Matrix3x3&) = default;
};

} // namespace tw
