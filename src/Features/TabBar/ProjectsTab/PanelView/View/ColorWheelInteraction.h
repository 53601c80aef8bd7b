#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/View/ColorWheelGeometry.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/PrecisionGain.h"

#include <functional>

namespace tw {

// The colour wheel's drag and reset, apart from the toolkit. The drag is
// relative: a virtual position starts where the current values read back and
// follows the pointer's movement with a speed-dependent gain, limited to the
// wheel; it never jumps to the pointer. Entering the centre's dead zone snaps
// the strength to 0 with one soft tick per entry.
class ColorWheelInteraction {
public:
    static constexpr PrecisionGain gain{0.6, 1.0, 150, 1200};
    static constexpr double speedSmoothing = 0.3;

    struct Callbacks {
        std::function<void(double hue, double strength)> onChange;
        std::function<void(bool)> onEditingChanged;
        std::function<void()> softTick;
        std::function<void()> valuesMoved; // hue or strength changed: redraw the puck
    };

    explicit ColorWheelInteraction(Callbacks callbacks) : callbacks_(std::move(callbacks)) {}

    double hue() const { return hue_; }
    double strength() const { return strength_; }
    // Set by the owner; never reported.
    void setHue(double hue);
    void setStrength(double strength);

    // Translations in points since the pan began; speeds in points per second.
    void panBegan(ColorWheelGeometry::Offset translation, double speed, double radius);
    void panChanged(ColorWheelGeometry::Offset translation, double speed, double radius);
    void panEnded();
    // The double tap: back to the centre, reported as one edit of its own.
    void resetToCenter();

    const ColorWheelGeometry::Offset& dragOffset() const { return dragOffset_; }
    bool hasSnappedToCenter() const { return hasSnappedToCenter_; }
    double smoothedSpeed() const { return smoothedSpeed_; }

private:
    void applyDragOffset(ColorWheelGeometry::Offset offset, double radius);

    Callbacks callbacks_;
    double hue_ = 0;
    double strength_ = 0;
    double smoothedSpeed_ = 0;
    bool hasSnappedToCenter_ = false;
    ColorWheelGeometry::Offset dragOffset_;
    ColorWheelGeometry::Offset lastTranslation_;
};

} // namespace tw
