#include "Platform/CV/ImageRegistration.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <cmath>
#include <vector>

namespace tw::cvops {

namespace {

constexpr int kMinimumSide = 8;
constexpr int kMaxCorners = 500;
constexpr double kCornerQuality = 0.01;
constexpr double kCornerSpacing = 7;
constexpr int kFlowWindow = 21;
constexpr int kFlowLevels = 3;
// A corner whose backward track misses its start by more than this is dropped.
constexpr float kForwardBackwardLimit = 1.0f;
constexpr std::size_t kMinimumMatches = 12;
constexpr double kRansacThreshold = 1.5;

cv::Mat wrap(ConstGrayImageView v) {
    return cv::Mat(v.height, v.width, CV_8UC1, const_cast<std::uint8_t*>(v.data), v.rowStride);
}

bool usable(ConstGrayImageView v) {
    return v.data != nullptr && v.width >= kMinimumSide && v.height >= kMinimumSide &&
           v.rowStride >= static_cast<std::size_t>(v.width);
}

bool sameSize(ConstGrayImageView a, ConstGrayImageView b) { return a.width == b.width && a.height == b.height; }

// The pre-processing phase correlation wants: float pixels, mean removed so the
// window does not correlate with itself.
cv::Mat correlationInput(ConstGrayImageView v) {
    cv::Mat f;
    wrap(v).convertTo(f, CV_32F);
    f -= cv::mean(f);
    return f;
}

// Each vision thread keeps the window of the size it last saw; frames of one
// analysis all share a size.
const cv::Mat& hannWindow(int width, int height) {
    thread_local cv::Mat window;
    if (window.cols != width || window.rows != height) cv::createHanningWindow(window, cv::Size(width, height), CV_32F);
    return window;
}

} // namespace

std::optional<std::array<double, 2>> phaseCorrelationShift(ConstGrayImageView reference, ConstGrayImageView moved) {
    if (!usable(reference) || !usable(moved) || !sameSize(reference, moved)) return std::nullopt;
    try {
        double response = 0;
        const cv::Point2d shift = cv::phaseCorrelate(correlationInput(reference), correlationInput(moved),
                                                     hannWindow(reference.width, reference.height), &response);
        if (!std::isfinite(shift.x) || !std::isfinite(shift.y) || !std::isfinite(response) || response <= 0)
            return std::nullopt;
        return std::array<double, 2>{shift.x, shift.y};
    } catch (const cv::Exception&) {
        return std::nullopt;
    }
}

std::optional<std::array<double, 9>> featureHomography(ConstGrayImageView reference, ConstGrayImageView moving) {
    if (!usable(reference) || !usable(moving) || !sameSize(reference, moving)) return std::nullopt;
    try {
        const cv::Mat a = wrap(reference), b = wrap(moving);
        std::vector<cv::Point2f> corners;
        cv::goodFeaturesToTrack(a, corners, kMaxCorners, kCornerQuality, kCornerSpacing);
        if (corners.size() < kMinimumMatches) return std::nullopt;
        // Both directions track between the same two images: their pyramids
        // (and each one's gradients) are built once for the pair rather than
        // once per call; the per-point errors are never read, so not asked for.
        const cv::Size window(kFlowWindow, kFlowWindow);
        std::vector<cv::Mat> pyramidA, pyramidB;
        cv::buildOpticalFlowPyramid(a, pyramidA, window, kFlowLevels, true);
        cv::buildOpticalFlowPyramid(b, pyramidB, window, kFlowLevels, true);
        std::vector<cv::Point2f> forward, backward;
        std::vector<unsigned char> forwardFound, backwardFound;
        cv::calcOpticalFlowPyrLK(pyramidA, pyramidB, corners, forward, forwardFound, cv::noArray(), window, kFlowLevels);
        cv::calcOpticalFlowPyrLK(pyramidB, pyramidA, forward, backward, backwardFound, cv::noArray(), window, kFlowLevels);
        std::vector<cv::Point2f> from, to;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            if (!forwardFound[i] || !backwardFound[i]) continue;
            const cv::Point2f miss = backward[i] - corners[i];
            if (miss.dot(miss) > kForwardBackwardLimit * kForwardBackwardLimit) continue;
            from.push_back(forward[i]);
            to.push_back(corners[i]);
        }
        if (from.size() < kMinimumMatches) return std::nullopt;
        const cv::Mat h = cv::findHomography(from, to, cv::RANSAC, kRansacThreshold);
        if (h.empty()) return std::nullopt;
        std::array<double, 9> m{};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) m[static_cast<std::size_t>(r * 3 + c)] = h.at<double>(r, c);
        return m;
    } catch (const cv::Exception&) {
        return std::nullopt;
    }
}

void translateClamped(ConstGrayImageView source, double dx, double dy, std::uint8_t* output, std::size_t outputStride) {
    cv::Mat out(source.height, source.width, CV_8UC1, output, outputStride);
    const cv::Matx23d shift(1, 0, dx, 0, 1, dy);
    cv::warpAffine(wrap(source), out, shift, out.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
}

} // namespace tw::cvops
