#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/View/ColorWheelInteraction.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/PointerVelocity.h"
#include "UI/AccessibleControl.h"
#include "UI/Core/HapticsClient.h"
#include "UI/MainScheduler.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tw {

class Tween;

// The circular colour wheel: a dark disc with a faint hue tint, a thin hue ring
// at its rim, a guide circle at strength 50, a centre cross, and a puck whose
// direction is the hue (degrees, 0 up to 360) and whose distance is the
// strength (0...100). Drag anywhere to move the puck relatively; a double
// click puts it back in the centre. Setting hue or strength from outside never
// reports; every gesture change calls `onChange`, bracketed by
// `onEditingChanged(true)` and `(false)`.
class ColorWheelControlView : public QWidget, public AccessibleControl {
public:
    static constexpr double panSlop = 3;
    static constexpr double touchMargin = 8; // the wheel takes touches this far outside its circle
    static constexpr Clock::Duration doubleTapInterval = std::chrono::milliseconds(300);
    static constexpr Clock::Duration pressDuration = std::chrono::milliseconds(150);

    explicit ColorWheelControlView(QWidget* parent = nullptr,
                                   std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    std::function<void(double hue, double strength)> onChange;
    std::function<void(bool)> onEditingChanged;

    double hue() const { return interaction_.hue(); }
    double strength() const { return interaction_.strength(); }
    void setHue(double hue) { interaction_.setHue(hue); }
    void setStrength(double strength) { interaction_.setStrength(strength); }

    double usableRadius() const { return ColorWheelGeometry::usableRadius(width(), height()); }
    QPointF puckCenter() const;
    QColor puckColor() const;
    double puckScale() const { return puckScale_; }
    // A circle 8 points larger than the wheel; the square's far corners are not the wheel's.
    bool pointInside(QPointF point) const;
    const ColorWheelInteraction& interaction() const { return interaction_; }

    QSize sizeHint() const override { return {200, 200}; }

    // A dial to assistive technology: its value is the strength, read out with
    // the hue; setting it keeps the hue and reports as a drag does.
    QAccessible::Role accessibleRole() const override { return QAccessible::Dial; }
    std::optional<AccessibleValue> accessibleValue() const override;
    void setAccessibleValue(double value) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void endPan();
    void setPuckPressed(bool pressed);
    double pointerSpeed(QPointF position);
    const QImage& tintImage();

    std::shared_ptr<MainScheduler> scheduler_;
    HapticsClient hapticsClient_;
    ColorWheelInteraction interaction_;
    PointerVelocity velocity_;
    Tween* pressTween_ = nullptr;
    double puckScale_ = 1;
    std::optional<QPointF> pressPosition_;
    bool panning_ = false;
    std::optional<Clock::Instant> lastTap_;
    QImage tint_;
};

} // namespace tw
