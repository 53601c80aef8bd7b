#pragma once

#include "Platform/Media/MediaPixelBuffer.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace tw::test {

// A field of soft blobs of random size and contrast, defined everywhere, so a
// frame shifted by any sub-pixel amount is exact up to 8-bit rounding.
class MovingTexture {
public:
    explicit MovingTexture(int width, int height, unsigned seed = 7) : width_(width), height_(height) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> x(-40, width + 40), y(-40, height + 40), sigma(1.6, 3.5),
            amplitude(-90, 90);
        const int count = width * height / 60;
        for (int i = 0; i < count; ++i) blobs_.push_back({x(random), y(random), sigma(random), amplitude(random)});
    }

    // The texture moved by (dx, dy) pixels, as the luma plane of an nv12 frame.
    MediaPixelBuffer frame(double dx, double dy) const {
        MediaPixelBuffer buffer = MediaPixelBuffer::make(MediaPixelFormat::nv12, width_, height_);
        std::vector<double> luma(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 128.0);
        for (const Blob& b : blobs_) {
            const double cx = b.x + dx, cy = b.y + dy, reach = 3.5 * b.sigma;
            const int x0 = std::max(0, static_cast<int>(cx - reach)), x1 = std::min(width_ - 1, static_cast<int>(cx + reach));
            const int y0 = std::max(0, static_cast<int>(cy - reach)), y1 = std::min(height_ - 1, static_cast<int>(cy + reach));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    luma[static_cast<std::size_t>(y * width_ + x)] +=
                        b.amplitude * std::exp(-((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (2 * b.sigma * b.sigma));
        }
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                buffer.row(0, y)[x] = static_cast<std::uint8_t>(std::clamp(std::lround(luma[static_cast<std::size_t>(y * width_ + x)]), 0L, 255L));
        return buffer;
    }

private:
    struct Blob {
        double x, y, sigma, amplitude;
    };
    int width_, height_;
    std::vector<Blob> blobs_;
};

} // namespace tw::test
