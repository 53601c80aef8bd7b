#pragma once

#include <cstdint>
#include <vector>

namespace tw {

// A luma image for the point tracker: values 0 ... 255 as floats (not
// normalised), with its horizontal and vertical gradients. Rows are exactly
// `w` floats long; all three buffers start zero-filled.
class Plane {
public:
    // A negative size, or one whose pixel count overflows, stops the program:
    // sizes come from decoded frames, so a bad one is a bug upstream.
    Plane(std::int64_t w, std::int64_t h);

    std::int64_t w = 0;
    std::int64_t h = 0;
    std::vector<float> pixels;
    std::vector<float> gx;
    std::vector<float> gy;

    float pixel(std::int64_t x, std::int64_t y) const { return pixels[index(x, y)]; }
    std::size_t index(std::int64_t x, std::int64_t y) const { return static_cast<std::size_t>(y * w + x); }

    // Central differences inside the plane; the first and last column of gx
    // and row of gy stay 0, as nothing reads them (the tracker keeps clear of
    // the border).
    void computeGradients();

    // The plane at half size (w/2 × h/2), each pixel the mean of a 2×2 block;
    // gradients are left to the caller.
    Plane halved() const;
    // The same into `out`, which must be w/2 × h/2; its gradients are untouched.
    void halveInto(Plane& out) const;
};

} // namespace tw
