/*
 * Stores per-frame warp matrices beside their times and looks them up by nearest time. `warp` adds
 * the plan's lens coefficient and aspect to the matrix found, and `frameMatrix` builds such a
 * matrix from a trajectory correction and the crop scale. The lookup is a binary search, so times
 * must be passed in ascending order.
 */
#include "Stabilization/StabilizationPlan.h"

#include <algorithm>
#include <cmath>

namespace tw {

StabilizationPlan::StabilizationPlan(std::vector<double> times, std::vector<Matrix3x3> matrices, double cropScale,
                                     double lensK1, double aspect)
    : times_(std::move(times)), matrices_(std::move(matrices)), cropScale_(cropScale), lensK1_(lensK1),
      aspect_(aspect) {
    // A plan with fewer matrices than times would look past its end.
    matrices_.resize(times_.size(), Matrix3x3::identity());
}

std::optional<Matrix3x3> StabilizationPlan::matrix(double seconds) const {
    if (!std::isfinite(seconds) || times_.empty()) return std::nullopt;
    const std::size_t n = times_.size();
    const double tolerance = n == 1 ? 1.0 / 30.0 : (times_.back() - times_.front()) / static_cast<double>(n - 1);
    if (seconds < times_.front() - tolerance || seconds > times_.back() + tolerance) return std::nullopt;
    // `lower_bound` finds the first time not before `seconds`, then the neighbour before it is
    // compared. With times 0, 0.04 and 0.08, a request for 0.05 lands on 0.08 and steps back to
    // 0.04.
    auto index = static_cast<std::size_t>(std::lower_bound(times_.begin(), times_.end(), seconds) - times_.begin());
    if (index == n) index = n - 1;
    if (index > 0 && std::abs(times_[index - 1] - seconds) <= std::abs(times_[index] - seconds)) --index;
    return matrices_[index];
}

std::optional<StabilizationWarp> StabilizationPlan::warp(double seconds) const {
    const auto m = matrix(seconds);
    if (!m) return std::nullopt;
    return StabilizationWarp::fromRowVectorMatrix(*m, lensK1_, aspect_);
}

Matrix3x3 StabilizationPlan::frameMatrix(const StabilizationTrajectory::Correction& correction, double cropScale,
                                         double aspect) {
    // Each factor is written for row vectors, so the product applies left to right.
    const Matrix3x3 centre = Matrix3x3::fromRows({aspect, 0, 0}, {0, 1, 0}, {-aspect / 2, -0.5, 1});
    // Dividing by the crop scale samples nearer the centre, which enlarges the picture: at 1.25
    // with no correction, output corner (0, 0) reads from (0.1, 0.1).
    const Matrix3x3 zoom = Matrix3x3::fromRows({1 / cropScale, 0, 0}, {0, 1 / cropScale, 0}, {0, 0, 1});
    const Matrix3x3 shift = Matrix3x3::fromRows({1, 0, 0}, {0, 1, 0}, {-correction.x, -correction.y, 1});
    const auto l = correction.inverseLinear();
    // The linear part is written transposed, because a row vector multiplies from the left: x
    // becomes a·x + b·y.
    const Matrix3x3 undo = Matrix3x3::fromRows({l.a, l.c, 0}, {l.b, l.d, 0}, {0, 0, 1});
    const Matrix3x3 uncentre = Matrix3x3::fromRows({1 / aspect, 0, 0}, {0, 1, 0}, {0.5, 0.5, 1});
    return centre * zoom * shift * undo * uncentre;
}

} // namespace tw
