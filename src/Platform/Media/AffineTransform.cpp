#include "Platform/Media/AffineTransform.h"

#include <cmath>

namespace tw {

AffineTransform AffineTransform::rotation(double radians) {
    const double cs = std::cos(radians);
    const double sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

AffineTransform AffineTransform::concatenating(const AffineTransform& n) const {
    return {a * n.a + b * n.c,         a * n.b + b * n.d,         c * n.a + d * n.c,
            c * n.b + d * n.d,         tx * n.a + ty * n.c + n.tx, tx * n.b + ty * n.d + n.ty};
}

int AffineTransform::quarterTurns() const {
    auto near = [](double v, double w) { return std::abs(v - w) < 1e-6; };
    if (near(a, 1) && near(b, 0) && near(c, 0) && near(d, 1)) return 0;
    if (near(a, 0) && near(b, 1) && near(c, -1) && near(d, 0)) return 1;
    if (near(a, -1) && near(b, 0) && near(c, 0) && near(d, -1)) return 2;
    if (near(a, 0) && near(b, -1) && near(c, 1) && near(d, 0)) return 3;
    return -1;
}

} // namespace tw
