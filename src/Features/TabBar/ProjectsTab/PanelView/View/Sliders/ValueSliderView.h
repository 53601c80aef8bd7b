#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/SliderPlacement.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/SliderResponse.h"
#include "UI/AccessibleControl.h"
#include "UI/Core/HapticsClient.h"
#include "UI/MainScheduler.h"
#include "UI/PlatformTraits.h"

#include <QColor>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tw {

class Tween;

// What the two value sliders share: the value model, the gestures and the
// drawing of track, bar and thumb. A drag moves the thumb by the pointer's
// relative movement (grabbing the track anywhere never jumps the value); a
// click away from the thumb moves it there; a double click on the thumb
// restores the default value. A single click that could still become a double
// click on the thumb waits out the double-click time first.
//
// Programmatic changes never call the callbacks; every gesture-driven change
// calls `onValueChanged`, bracketed by `onEditingChanged(true)` and `(false)`,
// and so does a value set through assistive technology.
class ValueSliderView : public QWidget, public AccessibleControl {
public:
    static constexpr double tapIgnoreFraction = 0.02;  // clicks this close to the thumb are ignored
    static constexpr double doubleTapSlop = 8;         // the thumb's double-click area reaches this far past it
    static constexpr double panSlop = 4;               // pointer travel that turns a press into a drag
    static constexpr Clock::Duration doubleTapInterval = std::chrono::milliseconds(300);
    static constexpr Clock::Duration pressDuration = std::chrono::milliseconds(200);
    static constexpr double pressedScale = 1.4;

    std::function<void(double)> onValueChanged;
    std::function<void(bool)> onEditingChanged;
    // The value a double click restores; without it a double click does nothing.
    std::function<double()> defaultValueProvider;

    double value() const { return value_; }
    // Stores the value as given and re-renders; no callback.
    void setValue(double value);
    // Clamps into minValue...maxValue, stores, re-renders and, when asked, reports.
    void setValue(double value, bool notify);

    double minValue() const { return minValue_; }
    double maxValue() const { return maxValue_; }
    const SliderResponse& response() const { return response_; }
    // Re-renders only when the curve changes.
    void setResponse(const SliderResponse& response);
    bool isSliderDisabled() const { return isSliderDisabled_; }

    // Places thumb and bar from the value; nothing for an empty range or a
    // value that is not finite (they stay where they were).
    void updateThumbAndProgress();
    const SliderPlacement& placement() const { return placement_; }
    QRectF thumbFrame() const;
    double thumbScale() const { return thumbScale_; }
    // Animates the thumb to its pressed (larger, glass only) or normal look.
    void setThumbPressed(bool pressed);
    // Forgets a press and ends a drag under way, reporting the edit's end.
    void cancelGesture();

    QSize sizeHint() const override { return {200, 20}; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Slider; }
    std::optional<AccessibleValue> accessibleValue() const override;
    void setAccessibleValue(double value) override;

protected:
    ValueSliderView(QWidget* parent, std::shared_ptr<MainScheduler> scheduler, PlatformTraits traits);

    // The current value's track position, where a drag starts from.
    virtual double trackPosition() const = 0;
    // A drag or click moved the thumb to a track position.
    virtual void applyFraction(double fraction) = 0;
    virtual void panBegan() {}
    virtual SliderPlacement computePlacement(double width) const = 0;
    virtual QColor trackColor() const = 0;

    void setRangeValues(double min, double max);
    void setDisabledValue(bool disabled) { isSliderDisabled_ = disabled; }
    HapticsClient& haptics() { return hapticsClient_; }

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A drag cut short (the slider hidden mid-drag) still ends its edit.
    void hideEvent(QHideEvent* event) override;

private:
    void handlePanBegan(double translationX);
    void handlePanChanged(double translationX);
    void handlePanEnded();
    void handleTap(double x);
    void handleDoubleTap();
    void tapped(QPointF position);

    std::shared_ptr<MainScheduler> scheduler_;
    PlatformTraits traits_;
    HapticsClient hapticsClient_;
    double value_ = 0;
    double minValue_ = 0;
    double maxValue_ = 100;
    SliderResponse response_;
    bool isSliderDisabled_ = false;
    double dragFraction_ = 0;
    double lastPanX_ = 0;

    SliderPlacement placement_;
    bool renderedDisabled_ = false;
    double thumbScale_ = 1;
    double dotAlpha_ = 1;
    Tween* pressTween_ = nullptr;

    std::optional<QPointF> pressPosition_;
    bool pressOnThumb_ = false;
    bool panning_ = false;
    // A click on the thumb waiting to see whether a second one follows.
    std::optional<Clock::Instant> pendingThumbTap_;
    unsigned tapGeneration_ = 0;
};

} // namespace tw
