#pragma once

#include "Stabilization/Pyramid.h"

#include <array>
#include <optional>

namespace tw {

// One point's pyramidal Lucas–Kanade search with a 7 × 7 window, from pyramid
// `source` to pyramid `target`, coarse to fine from `startLevel`. The window is
// centred on the rounded start point at each level; the displacement found is
// applied to the exact start point. `guess` is where the point is expected in
// the target (level-0 pixels). None when a window leaves its plane, the window
// has too little texture, or the iteration diverges.
struct PyramidalLucasKanade {
    static constexpr int kRadius = 3;
    static constexpr int kWindowCount = (2 * kRadius + 1) * (2 * kRadius + 1);
    // Template pixels, x gradients and y gradients of one window.
    using Scratch = std::array<float, 3 * kWindowCount>;

    struct Point {
        float x = 0, y = 0;
    };

    static std::optional<Point> search(const Pyramid& source, const Pyramid& target, int startLevel, Point start,
                                       Point guess, Scratch& scratch);
};

} // namespace tw
