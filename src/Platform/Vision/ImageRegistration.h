#pragma once

#include "Platform/Vision/VisionImage.h"

#include <array>
#include <optional>

namespace tw {

// The two image-registration requests the stabilisation analysis makes of the
// platform, in the platform's image frame: pixel units, origin at the
// bottom-left corner of the picture, y pointing UP. Callers that work with y
// down flip about the height themselves, as the original analysis did.
//
// Both answers are "alignments": the map that, applied to the moving image b,
// lays its content onto the reference image a. If b shows a's content moved by
// (+3, +2) px (right and up), translate(a, b) is (−3, −2).
class ImageRegistration {
public:
    struct Translation {
        double x = 0, y = 0;
    };

    // Row-major 3 × 3, acting on column vectors (x, y, 1): b's point p lands
    // on a at H·p (after the homogeneous divide).
    struct Homography {
        std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};
        double operator()(int row, int column) const { return m[static_cast<std::size_t>(row * 3 + column)]; }
    };

    // By phase correlation. None for images of different sizes, smaller than
    // 8 × 8, or without a correlation peak.
    static std::optional<Translation> translate(VisionImageView a, VisionImageView b);
    // From corners of a followed into b by optical flow and a RANSAC fit. None
    // when too few corners match.
    static std::optional<Homography> homography(VisionImageView a, VisionImageView b);

    // `image` with its content moved by `shift` (y up), sampled bilinearly,
    // the edge pixels repeated outward: a translated image clamped to its
    // extent and cropped back to it.
    static VisionImage translated(VisionImageView image, Translation shift);
};

} // namespace tw
