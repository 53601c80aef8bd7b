#pragma once

#include "Platform/Media/MediaPixelBuffer.h"
#include "Platform/Media/MediaWriter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace tw::test {

// Where the camera shows the scene in frame j: the content moved by (x, y)
// pixels (y down) and turned by `angle` radians about the frame centre.
struct CameraPose {
    double x = 0, y = 0, angle = 0;
};

// A field of soft blobs rendered at any pose, exact up to 8-bit rounding, as
// nv12 with neutral chroma.
class BlobScene {
public:
    BlobScene(int width, int height, unsigned seed = 5) : width_(width), height_(height) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> x(-0.3 * width, 1.3 * width), y(-0.3 * height, 1.3 * height),
            sigma(1.8, 3.6), amplitude(-90, 90);
        const int count = width * height / 70;
        for (int i = 0; i < count; ++i) blobs_.push_back({x(random), y(random), sigma(random), amplitude(random)});
    }

    MediaPixelBuffer frame(CameraPose pose) const {
        MediaPixelBuffer buffer = MediaPixelBuffer::make(MediaPixelFormat::nv12, width_, height_);
        std::fill(buffer.planes[1].begin(), buffer.planes[1].end(), std::uint8_t{128});
        std::vector<float> luma(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 128.0f);
        const double cx = width_ / 2.0, cy = height_ / 2.0, c = std::cos(pose.angle), s = std::sin(pose.angle);
        for (const Blob& b : blobs_) {
            const double px = cx + c * (b.x - cx) - s * (b.y - cy) + pose.x;
            const double py = cy + s * (b.x - cx) + c * (b.y - cy) + pose.y;
            const double reach = 3.2 * b.sigma;
            const int x0 = std::max(0, static_cast<int>(px - reach)), x1 = std::min(width_ - 1, static_cast<int>(px + reach));
            const int y0 = std::max(0, static_cast<int>(py - reach)), y1 = std::min(height_ - 1, static_cast<int>(py + reach));
            const double k = -1 / (2 * b.sigma * b.sigma);
            for (int yy = y0; yy <= y1; ++yy)
                for (int xx = x0; xx <= x1; ++xx)
                    luma[static_cast<std::size_t>(yy * width_ + xx)] +=
                        static_cast<float>(b.amplitude * std::exp(((xx - px) * (xx - px) + (yy - py) * (yy - py)) * k));
        }
        for (int yy = 0; yy < height_; ++yy)
            for (int xx = 0; xx < width_; ++xx)
                buffer.row(0, yy)[xx] = static_cast<std::uint8_t>(
                    std::clamp(std::lround(luma[static_cast<std::size_t>(yy * width_ + xx)]), 0L, 255L));
        return buffer;
    }

private:
    struct Blob {
        double x, y, sigma, amplitude;
    };
    int width_, height_;
    std::vector<Blob> blobs_;
};

// Hand-held shake within what the analysis is built for: jitter up to 0.02
// frame heights, roll up to 0.003 rad, over a slow pan.
inline CameraPose shakyPose(std::size_t j, double height) {
    const double t = static_cast<double>(j);
    const double jx = 0.6 * std::sin(2 * std::numbers::pi * 0.31 * t) + 0.4 * std::sin(2 * std::numbers::pi * 0.17 * t + 1);
    const double jy = 0.6 * std::sin(2 * std::numbers::pi * 0.23 * t + 2) + 0.4 * std::sin(2 * std::numbers::pi * 0.41 * t);
    const double jr = std::sin(2 * std::numbers::pi * 0.27 * t + 0.5);
    const double pan = 0.004 * t; // 0.12 frame heights a second at 30 fps
    return {(pan + 0.018 * jx) * height, 0.018 * jy * height, 0.0025 * jr};
}

// Writes `count` frames at 30 fps (h264, high bit rate so the texture survives).
inline bool writeShakyClip(const std::filesystem::path& file, const BlobScene& scene, int width, int height,
                           std::size_t count, const std::function<CameraPose(std::size_t)>& pose) {
    auto writer = MediaWriter::make(file);
    if (!writer) return false;
    VideoEncoderSettings video;
    video.codec = VideoCodec::h264;
    video.width = width;
    video.height = height;
    video.frameDuration = MediaTime::make(1, 30);
    video.averageBitRate = 12'000'000;
    video.preset = "ultrafast";
    auto input = (*writer)->addVideoInput(video);
    if (!input || !(*writer)->startWriting()) return false;
    (*writer)->startSession(MediaTime::zero);
    for (std::size_t j = 0; j < count; ++j)
        if (!(*input)->append(scene.frame(pose(j)), MediaTime::make(static_cast<std::int64_t>(j), 30))) return false;
    return (*writer)->finishWriting().has_value();
}

} // namespace tw::test
