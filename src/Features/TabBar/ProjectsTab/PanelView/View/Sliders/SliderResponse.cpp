#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/SliderResponse.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

constexpr double negligible = 1e-9;

bool isSymmetricAboutZero(double min, double max) { return max > 0 && std::abs(min + max) < negligible; }

// The real root g of (1 - share) g^3 + share g = b (Cardano; the cubic is
// strictly increasing for share in 0...1, so there is exactly one).
double centreWeightedRoot(double share, double b) {
    const double k = 1 - share;
    if (k <= negligible) return b;
    const double p = share / k;
    const double q = -b / k;
    const double d = std::sqrt(q * q / 4 + p * p * p / 27);
    return std::clamp(std::cbrt(-q / 2 + d) + std::cbrt(-q / 2 - d), -1.0, 1.0);
}

} // namespace

double SliderResponse::fraction(double value, double min, double max) const {
    if (!(min < max) || !std::isfinite(value)) return 0;
    const double t = std::max(0.0, (value - min) / (max - min));
    switch (kind) {
    case Kind::linear: break;
    case Kind::easeIn: {
        const double clamped = std::min(t, 1.0);
        const double k = 1 - linearShare;
        if (k <= negligible) return clamped;
        // Inverts share * p + k * p^2 = t.
        const double p = (std::sqrt(linearShare * linearShare + 4 * k * clamped) - linearShare) / (2 * k);
        return std::clamp(p, 0.0, 1.0);
    }
    case Kind::centerWeighted:
        if (!isSymmetricAboutZero(min, max)) break;
        return (centreWeightedRoot(linearShare, std::clamp(value / max, -1.0, 1.0)) + 1) * 0.5;
    }
    return std::min(t, 1.0);
}

double SliderResponse::value(double fraction, double min, double max) const {
    const double p = std::clamp(fraction, 0.0, 1.0);
    switch (kind) {
    case Kind::linear: break;
    case Kind::easeIn: return min + (max - min) * (linearShare * p + (1 - linearShare) * p * p);
    case Kind::centerWeighted:
        if (!isSymmetricAboutZero(min, max)) break;
        {
            const double g = 2 * p - 1;
            return max * (linearShare * g + (1 - linearShare) * g * g * g);
        }
    }
    return min + (max - min) * p;
}

} // namespace tw
