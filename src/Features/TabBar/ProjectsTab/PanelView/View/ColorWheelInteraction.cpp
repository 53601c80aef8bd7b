#include "Features/TabBar/ProjectsTab/PanelView/View/ColorWheelInteraction.h"

#include <cmath>

namespace tw {

void ColorWheelInteraction::setHue(double hue) {
    if (hue == hue_) return;
    hue_ = hue;
    if (callbacks_.valuesMoved) callbacks_.valuesMoved();
}

void ColorWheelInteraction::setStrength(double strength) {
    if (strength == strength_) return;
    strength_ = strength;
    if (callbacks_.valuesMoved) callbacks_.valuesMoved();
}

void ColorWheelInteraction::panBegan(ColorWheelGeometry::Offset translation, double speed, double radius) {
    if (callbacks_.onEditingChanged) callbacks_.onEditingChanged(true);
    dragOffset_ = ColorWheelGeometry::dragStartOffset(hue_, strength_, radius);
    lastTranslation_ = translation;
    smoothedSpeed_ = speed;
    hasSnappedToCenter_ = strength_ == 0;
}

void ColorWheelInteraction::panChanged(ColorWheelGeometry::Offset translation, double speed, double radius) {
    smoothedSpeed_ = tw::smoothedSpeed(smoothedSpeed_, speed, speedSmoothing);
    const double g = gain(smoothedSpeed_);
    dragOffset_.x += g * (translation.x - lastTranslation_.x);
    dragOffset_.y += g * (translation.y - lastTranslation_.y);
    lastTranslation_ = translation;
    const double length = std::hypot(dragOffset_.x, dragOffset_.y);
    if (radius > 0 && length > radius) {
        dragOffset_.x *= radius / length;
        dragOffset_.y *= radius / length;
    }
    applyDragOffset(dragOffset_, radius);
}

void ColorWheelInteraction::panEnded() {
    if (callbacks_.onEditingChanged) callbacks_.onEditingChanged(false);
}

void ColorWheelInteraction::applyDragOffset(ColorWheelGeometry::Offset offset, double radius) {
    if (radius <= 0) return;
    const ColorWheelGeometry::Reading reading = ColorWheelGeometry::reading(offset, radius);
    if (reading.inDeadZone) {
        if (!hasSnappedToCenter_) {
            if (callbacks_.softTick) callbacks_.softTick();
            hasSnappedToCenter_ = true;
        }
        if (strength_ != 0) {
            setStrength(0);
            if (callbacks_.onChange) callbacks_.onChange(hue_, 0);
        }
        return;
    }
    hasSnappedToCenter_ = false;
    setHue(reading.hue);
    setStrength(reading.strength);
    if (callbacks_.onChange) callbacks_.onChange(hue_, strength_);
}

void ColorWheelInteraction::resetToCenter() {
    if (hue_ == 0 && strength_ == 0) return;
    if (callbacks_.onEditingChanged) callbacks_.onEditingChanged(true);
    setHue(0);
    setStrength(0);
    hasSnappedToCenter_ = true;
    if (callbacks_.onChange) callbacks_.onChange(0, 0);
    if (callbacks_.softTick) callbacks_.softTick();
    if (callbacks_.onEditingChanged) callbacks_.onEditingChanged(false);
}

} // namespace tw
