/*
 * Does the arithmetic of row-stored 3x3 matrices: transposing, inverting, multiplying and mapping
 * points with a projective divide.
 */
#include "Rendering/Crop/Matrix3x3.h"

#include <cmath>

namespace tw {

Matrix3x3 Matrix3x3::transposed() const {
    return {{m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]}};
}

Matrix3x3 Matrix3x3::inverse() const {
    // These three are the cofactors of the first row. They give the determinant and, once scaled,
    // form the first column of the inverse, because the adjugate is the transposed cofactor
    // matrix.
    const double c00 = m[4] * m[8] - m[5] * m[7];
    const double c01 = m[5] * m[6] - m[3] * m[8];
    const double c02 = m[3] * m[7] - m[4] * m[6];
    const double det = m[0] * c00 + m[1] * c01 + m[2] * c02;
    const double k = 1.0 / det;
    return {{c00 * k, (m[2] * m[7] - m[1] * m[8]) * k, (m[1] * m[5] - m[2] * m[4]) * k,
             c01 * k, (m[0] * m[8] - m[2] * m[6]) * k, (m[2] * m[3] - m[0] * m[5]) * k,
             c02 * k, (m[1] * m[6] - m[0] * m[7]) * k, (m[0] * m[4] - m[1] * m[3]) * k}};
}

bool Matrix3x3::isFinite() const {
    for (double v : m)
        if (!std::isfinite(v)) return false;
    return true;
}

Point2D Matrix3x3::apply(Point2D p) const {
    const double x = m[0] * p.x + m[1] * p.y + m[2];
    const double y = m[3] * p.x + m[4] * p.y + m[5];
    const double z = m[6] * p.x + m[7] * p.y + m[8];
    // With a last row of (0, 0, 1) z is 1 and the divide changes nothing.
    return {x / z, y / z};
}

// On a column vector the product applies b first, then a.
Matrix3x3 operator*(const Matrix3x3& a, const Matrix3x3& b) {
    Matrix3x3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            for (int k = 0; k < 3; ++k) sum += a(i, k) * b(k, j);
            r.m[static_cast<std::size_t>(i * 3 + j)] = sum;
        }
    return r;
}

} // namespace tw
