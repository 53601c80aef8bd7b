#pragma once

#include "UI/AccessibleControl.h"
#include "UI/MainScheduler.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tw {

// The crop panel's straightening dial: a scale of whole degrees from -limit to
// +limit sliding under a fixed centre mark as the pointer drags sideways, with
// a selection tick at zero and at every fifth degree, and a double click back
// to zero. It knows nothing of the store: it reports each new angle and the
// start and end of each change, and the owner sets `value` while no drag runs.
class CropRulerView : public QWidget, public AccessibleControl {
public:
    static constexpr double panSlop = 3;
    static constexpr Clock::Duration doubleTapInterval = std::chrono::milliseconds(300);

    explicit CropRulerView(QWidget* parent = nullptr, std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    std::function<void(float)> onValueChanged;
    std::function<void(bool)> onEditingChanged;
    // The selection tick. The desktop has no actuator, so it plays nothing
    // unless set.
    std::function<void()> selectionChanged;

    float value() const { return value_; }
    // Redraws; no callback.
    void setValue(float value);
    float limit() const { return limit_; }
    void setLimit(float limit);
    bool isTracking() const { return isTracking_; }

    QSize sizeHint() const override { return {300, 44}; }

    // A slider of whole degrees to assistive technology; setting it reports as a drag does.
    QAccessible::Role accessibleRole() const override { return QAccessible::Slider; }
    std::optional<AccessibleValue> accessibleValue() const override;
    void setAccessibleValue(double value) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void panBegan();
    void panChanged(double translationX);
    void panEnded();
    void handleDoubleTap();
    void tick();

    std::shared_ptr<MainScheduler> scheduler_;
    float value_ = 0;
    float limit_ = 45;
    bool isTracking_ = false;
    float startValue_ = 0;
    std::optional<QPointF> pressPosition_;
    std::optional<Clock::Instant> lastTap_;
};

} // namespace tw
