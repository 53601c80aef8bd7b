/*
 * Estimates how the picture content moved between two frames. A coarse translation lines the later
 * frame up with the earlier one, a homography captures what remains, and motion() joins the two
 * into a single mapping in pixels. That mapping is sampled at grid points and reduced to the
 * rotation, scale and shift that fit them best. Failed registrations, degenerate mappings and
 * values beyond the limits give no result, so a returned motion has passed every check.
 */
#include "Stabilization/MotionEstimator.h"

#include <array>
#include <cmath>
#include <vector>

namespace tw {

namespace {

using Matrix = std::array<double, 9>; // row-major, column vectors

Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix r{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            for (std::size_t k = 0; k < 3; ++k) r[i * 3 + j] += a[i * 3 + k] * b[k * 3 + j];
    return r;
}

double determinant(const Matrix& m) {
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
}

// The adjugate divided by the determinant; the caller must have ruled out a determinant near zero.
Matrix inverse(const Matrix& m, double det) {
    return {(m[4] * m[8] - m[5] * m[7]) / det, (m[2] * m[7] - m[1] * m[8]) / det, (m[1] * m[5] - m[2] * m[4]) / det,
            (m[5] * m[6] - m[3] * m[8]) / det, (m[0] * m[8] - m[2] * m[6]) / det, (m[2] * m[3] - m[0] * m[5]) / det,
            (m[3] * m[7] - m[4] * m[6]) / det, (m[1] * m[6] - m[0] * m[7]) / det, (m[0] * m[4] - m[1] * m[3]) / det};
}

constexpr std::array<double, 5> kGrid{0.1, 0.3, 0.5, 0.7, 0.9};
constexpr double kSingular = 1e-9;
// Frames with both sides at least this long have their translation measured at half size.
constexpr int kHalvedFrom = 64;

// Each 2 × 2 block's rounded mean (an odd last row or column left out).
VisionImage halved(VisionImageView v) {
    const int w = v.width / 2, h = v.height / 2;
    VisionImage out{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h))};
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* top = v.data + static_cast<std::size_t>(2 * y) * v.rowStride;
        const std::uint8_t* bottom = top + v.rowStride;
        std::uint8_t* row = out.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        // Adding 2 before dividing by 4 rounds to nearest: a sum of 10 gives 3, where plain
        // division would give 2.
        for (int x = 0; x < w; ++x)
            row[x] = static_cast<std::uint8_t>((top[2 * x] + top[2 * x + 1] + bottom[2 * x] + bottom[2 * x + 1] + 2) / 4);
    }
    return out;
}

// The translation only pre-aligns the frames for the homography, which takes
// up what it leaves over: on half-size frames its phase correlation costs a
// quarter (it was four tenths of a frame pair's registration), and a shift
// to the nearest half pixel or so is all the homography's tracking needs.
std::optional<ImageRegistration::Translation> preAlignment(VisionImageView from, VisionImageView to) {
    if (from.width < kHalvedFrom || from.height < kHalvedFrom) return ImageRegistration::translate(from, to);
    const auto half = ImageRegistration::translate(halved(from).view(), halved(to).view());
    if (!half) return std::nullopt;
    // A shift of 3.5 pixels at half size is 7 pixels in the full frame.
    return ImageRegistration::Translation{2 * half->x, 2 * half->y};
}

} // namespace

std::optional<FrameMotion> MotionEstimator::estimate(VisionImageView from, VisionImageView to) const {
    // A side of one pixel or less leaves no area to register.
    if (from.width <= 1 || from.height <= 1) return std::nullopt;
    const auto translation = preAlignment(from, to);
    if (!translation) return std::nullopt;
    // The same translation is handed to motion() below, which has to put it back, because the
    // homography is measured against this shifted frame.
    const VisionImage shifted = ImageRegistration::translated(to, *translation);
    const auto homography = ImageRegistration::homography(from, shifted.view());
    if (!homography) return std::nullopt;
    return motion(*translation, *homography, from.width, from.height);
}

std::optional<FrameMotion> MotionEstimator::motion(ImageRegistration::Translation translation,
                                                   const ImageRegistration::Homography& homography, double width,
                                                   double height) const {
    const Matrix shift{1, 0, translation.x, 0, 1, translation.y, 0, 0, 1};
    // Maps y to height - y. It is its own inverse, so the same matrix on both sides converts the
    // whole mapping from y up to y down.
    const Matrix flip{1, 0, 0, 0, -1, height, 0, 0, 1};
    // Takes the later frame's points onto the earlier frame's, y down.
    const Matrix aligned = multiply(flip, multiply(multiply(homography.m, shift), flip));
    const double det = determinant(aligned);
    // Written as a negated comparison so that a NaN determinant is rejected too.
    if (!(std::abs(det) > kSingular)) return std::nullopt;
    // Inverting turns the later-to-earlier mapping into the earlier-to-later one, which is the
    // direction the content moved.
    const Matrix forward = inverse(aligned, det);

    std::vector<std::array<double, 4>> pairs; // source x, y, mapped x, y
    for (double fy : kGrid)
        for (double fx : kGrid) {
            const double x = fx * width, y = fy * height;
            const double w = forward[6] * x + forward[7] * y + forward[8];
            // A divisor this close to zero would throw the point towards infinity, so the point is
            // left out of the fit.
            if (!(std::abs(w) > kSingular)) continue;
            pairs.push_back({x, y, (forward[0] * x + forward[1] * y + forward[2]) / w,
                             (forward[3] * x + forward[4] * y + forward[5]) / w});
        }
    if (pairs.size() < 3) return std::nullopt;

    double sx = 0, sy = 0, mx = 0, my = 0;
    for (const auto& p : pairs) sx += p[0], sy += p[1], mx += p[2], my += p[3];
    const double n = static_cast<double>(pairs.size());
    sx /= n, sy /= n, mx /= n, my /= n;
    // Over centred pairs, dot grows with the cosine of the rotation and cross with its sine, both
    // times scale and squares. Their angle is therefore the roll, and their combined length over
    // squares is the scale.
    double dot = 0, cross = 0, squares = 0;
    for (const auto& p : pairs) {
        const double ax = p[0] - sx, ay = p[1] - sy, bx = p[2] - mx, by = p[3] - my;
        dot += ax * bx + ay * by;
        cross += ax * by - ay * bx;
        squares += ax * ax + ay * ay;
    }
    if (squares == 0) return std::nullopt;
    const double roll = std::atan2(cross, dot);
    const double cx = width / 2, cy = height / 2, ox = sx - cx, oy = sy - cy;
    // The shift is taken at the picture centre: the centroid's offset from the centre is rotated
    // and removed first. With the full grid that offset is practically zero, so the shift is the
    // mean displacement; 54 pixels at a height of 1080 gives 0.05.
    const double dx = (mx - (cx + std::cos(roll) * ox - std::sin(roll) * oy)) / height;
    const double dy = (my - (cy + std::sin(roll) * ox + std::cos(roll) * oy)) / height;
    const double scale = std::sqrt(dot * dot + cross * cross) / squares;
    // Must come before the limits, since a NaN compares false with each of them and would pass.
    if (!std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(roll) || !std::isfinite(scale)) return std::nullopt;
    if (std::abs(dx) > maxShift || std::abs(dy) > maxShift || std::abs(roll) > maxRoll) return std::nullopt;
    if (scale < minScale || scale > maxScale) return std::nullopt;
    // The scale serves as a plausibility test and is not passed on; hasShape stays false.
    return FrameMotion{dx, dy, roll, 0, 0, 0, false};
}

} // namespace tw
