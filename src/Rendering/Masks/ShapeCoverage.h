#pragma once

#include "Rendering/Masks/MaskShape.h"

#include <algorithm>
#include <cmath>

namespace tw {

// The coverage of a shape mask at a normalised picture position, shared by the
// shape kernel and the editor's CPU preview so both show the same region.
// Lengths are in picture heights: x offsets are scaled by the picture's aspect.
// Coverage is a smoothstep over the signed distance to the edge, from 1 at
// feather/2 inside to 0 at feather/2 outside; invert takes the complement.
class ShapeCoverage {
public:
    ShapeCoverage(MaskShape shape, float centreX, float centreY, float halfX, float halfY, float rotation,
                  float feather, float aspect, bool invert)
        : shape_(shape), cx_(centreX), cy_(centreY), sin_(std::sin(rotation)), cos_(std::cos(rotation)),
          edge_(std::max(feather, 0.0001f) * 0.5f), hx_(std::max(halfX, 0.0001f)), hy_(std::max(halfY, 0.0001f)),
          aspect_(aspect), invert_(invert) {}

    float at(float u, float v) const {
        const float dy = v - cy_;
        const float dx = aspect_ * (u - cx_);
        const float su = cos_ * dx + sin_ * dy;
        const float sv = cos_ * dy - sin_ * dx;
        const float t = std::clamp((edge_ + signedDistance(su, sv)) / (2.0f * edge_), 0.0f, 1.0f);
        const float k = 1.0f - t * t * (3.0f - 2.0f * t);
        return invert_ ? 1.0f - k : k;
    }

private:
    float signedDistance(float u, float v) const {
        switch (shape_) {
        case MaskShape::rectangle: {
            const float qx = std::abs(u) - hx_, qy = std::abs(v) - hy_;
            const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            return std::min(std::max(qx, qy), 0.0f) + std::sqrt(ox * ox + oy * oy);
        }
        case MaskShape::radial: {
            const float nx = u / hx_, ny = v / hy_;
            return std::min(hx_, hy_) * (std::sqrt(nx * nx + ny * ny) - 1.0f);
        }
        case MaskShape::linear: return v; // covers the side above the centre at rotation 0
        }
        return 0.0f;
    }

    MaskShape shape_;
    float cx_, cy_, sin_, cos_, edge_, hx_, hy_, aspect_;
    bool invert_;
};

} // namespace tw
