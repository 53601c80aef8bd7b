#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/ValueSliderView.h"

namespace tw {

// The one-sided slider (by default 0...100): the bar runs from the leading end
// to the thumb. Its positions map through the response curve directly: no
// dead zone, no whole-number steps. A disabled one shows an empty bar with the
// thumb at the start, whatever its value.
class UnidirectionalSliderView : public ValueSliderView {
public:
    explicit UnidirectionalSliderView(QWidget* parent = nullptr,
                                      std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared(),
                                      PlatformTraits traits = PlatformTraits::desktop());

    // Each re-renders at once.
    void setMinValue(double min);
    void setMaxValue(double max);
    void setSliderDisabled(bool disabled);

protected:
    double trackPosition() const override { return response().fraction(value(), minValue(), maxValue()); }
    void applyFraction(double fraction) override { setValue(response().value(fraction, minValue(), maxValue()), true); }
    SliderPlacement computePlacement(double width) const override;
    QColor trackColor() const override;
};

} // namespace tw
