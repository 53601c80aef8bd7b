#include "Platform/Vision/ImageRegistration.h"

#include "Platform/CV/ImageRegistration.h"

namespace tw {

namespace {

cvops::ConstGrayImageView cvView(VisionImageView v) { return {v.data, v.width, v.height, v.rowStride}; }

using Matrix = std::array<double, 9>;

Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[static_cast<std::size_t>(i * 3 + j)] +=
                    a[static_cast<std::size_t>(i * 3 + k)] * b[static_cast<std::size_t>(k * 3 + j)];
    return r;
}

// OpenCV's pixel frame puts the origin at the top-left pixel's centre with y
// down; ours at the bottom-left corner with y up. This map (its own inverse up
// to the sign of the half-pixel) takes our coordinates into OpenCV's.
Matrix toOpenCV(int height) { return {1, 0, -0.5, 0, -1, height - 0.5, 0, 0, 1}; }
Matrix fromOpenCV(int height) { return {1, 0, 0.5, 0, -1, height - 0.5, 0, 0, 1}; }

} // namespace

std::optional<ImageRegistration::Translation> ImageRegistration::translate(VisionImageView a, VisionImageView b) {
    const auto shift = cvops::phaseCorrelationShift(cvView(a), cvView(b));
    if (!shift) return std::nullopt;
    // b's content sits at +shift (y down); the alignment undoes it, in y up.
    return Translation{-(*shift)[0], (*shift)[1]};
}

std::optional<ImageRegistration::Homography> ImageRegistration::homography(VisionImageView a, VisionImageView b) {
    const auto h = cvops::featureHomography(cvView(a), cvView(b));
    if (!h) return std::nullopt;
    return Homography{multiply(fromOpenCV(a.height), multiply(*h, toOpenCV(a.height)))};
}

VisionImage ImageRegistration::translated(VisionImageView image, Translation shift) {
    VisionImage out{image.width, image.height,
                    std::vector<std::uint8_t>(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))};
    if (out.pixels.empty() || image.data == nullptr) return out;
    cvops::translateClamped(cvView(image), shift.x, -shift.y, out.pixels.data(), static_cast<std::size_t>(image.width));
    return out;
}

} // namespace tw
