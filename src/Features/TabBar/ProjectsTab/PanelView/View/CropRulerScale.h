#pragma once

#include <vector>

namespace tw {

// The tilt ruler's scale: one tick per whole degree, 6 points apart, sliding
// under a fixed centre mark. Dragging right lowers the angle, so the scale
// moves with the finger.
struct CropRulerScale {
    static constexpr double spacing = 6;          // points per degree
    static constexpr float snapThreshold = 0.35f; // degrees that snap to exactly 0
    static constexpr double fadeLength = 40;      // ticks fade out over this much of each end
    static constexpr double edgeMargin = 2;       // no tick closer than this to an edge

    struct Tick {
        int degree = 0;
        double x = 0;
        double alpha = 1;
        bool isMajor = false; // every fifth degree: brighter, longer
        double halfLength = 3.5;
    };

    // The angle after a pan of `translationX` points from `startValue`, kept
    // within -limit...limit and snapped to 0 near it.
    static float valueForPan(float startValue, double translationX, float limit);
    // The selection tick: on entering or leaving zero, else on reaching a new
    // whole multiple of 5 degrees (whole degrees truncated toward zero).
    static bool playsHaptic(float oldValue, float newValue);
    // The ticks that show on a ruler of `width` points at `value`.
    static std::vector<Tick> ticks(float value, float limit, double width);
};

} // namespace tw
