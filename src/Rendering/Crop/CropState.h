#pragma once

#include "Rendering/Crop/CropAspect.h"
#include "Rendering/Crop/Rect2D.h"

#include <cstdint>

namespace tw {

// The stored crop of a photo or clip. `rect` lives in the crop frame (the
// source turned by the tilt); flips and quarter turns carry it to the display.
struct CropState {
    std::int64_t quarterTurns = 0; // only the two lowest bits count
    bool flipH = false;
    bool flipV = false;
    float tilt = 0.0f; // degrees; the setter keeps it within [-45, 45]
    Rect2D rect{0, 0, 1, 1};
    CropAspect aspect = CropAspect::free;
    bool isAspectSwapped = false;
    bool showsGuides = false;

    static const CropState& identity();

    // The crop leaves the picture unchanged (aspect and flags aside).
    bool isIdentity() const;
    // Same parity of quarter turns and rectangles within 1e-6.
    bool isApproximatelyEqual(const CropState& other) const;

    int turns() const { return static_cast<int>(quarterTurns & 3); }

    void rotateQuarterTurn();
    void toggleFlip(bool horizontal);
    // Clamps to [-45, 45]; negated when exactly one flip is set, so the picture
    // turns the way the user dragged on the flipped display.
    void setDisplayedTilt(float degrees);

    // Rectangles between the crop frame and the display frame.
    Rect2D displayRect(const Rect2D& cropRect) const;
    Rect2D cropRect(const Rect2D& displayRect) const;
    // The pixel size this crop gives a source of `sourceSize` (the size itself for the identity).
    Size2D outputSize(Size2D sourceSize) const;

    // A display point to the crop-frame point it shows (flip, then turn), and back.
    Point2D cropPoint(Point2D displayPoint) const;
    Point2D displayPoint(Point2D cropPoint) const;

    friend bool operator==(const CropState&, const CropState&) = default;
};

} // namespace tw
