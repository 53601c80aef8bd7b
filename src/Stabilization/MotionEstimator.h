#pragma once

#include "Platform/Vision/ImageRegistration.h"
#include "Stabilization/FrameMotion.h"

#include <optional>

namespace tw {

// Measures the rigid camera motion between two neighbouring frames with the
// platform's registration requests: a translation first, then a homography of
// the pre-shifted frame, reduced to shift and roll on a grid of points. One
// estimator serves one vision queue; it keeps no state between calls.
class MotionEstimator {
public:
    double maxShift = 0.25;  // frame heights
    double maxRoll = 0.1;    // radians
    double minScale = 0.85, maxScale = 1.18;

    // The motion of the content from `from` to `to` (grey, same size), or none
    // when either request fails or the answer is implausible.
    std::optional<FrameMotion> estimate(VisionImageView from, VisionImageView to) const;

    // The reduction of the two registration answers (y up, as the requests give
    // them) to a frame motion (y down, in frame heights): the homography after
    // the translation, flipped about the height, inverted, sampled on a 5 × 5
    // grid and fitted with a similarity whose scale must be plausible.
    std::optional<FrameMotion> motion(ImageRegistration::Translation translation,
                                      const ImageRegistration::Homography& homography, double width,
                                      double height) const;
};

} // namespace tw
