#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/BidirectionalTrack.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/ValueSliderView.h"

namespace tw {

// The zero-centred slider (by default -100...100): the bar runs from the zero
// point to the thumb, a dead zone around zero makes exactly zero easy to hit
// and gives one soft tick per arrival there, and wide ranges drag in whole
// numbers.
//
// A new range is a plain setting: it shows at the next re-render (a value or
// response change, or a resize), so owners set the range first, the value last.
class BidirectionalSliderView : public ValueSliderView {
public:
    explicit BidirectionalSliderView(QWidget* parent = nullptr,
                                     std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared(),
                                     PlatformTraits traits = PlatformTraits::desktop());

    void setMinValue(double min) { setRangeValues(min, maxValue()); }
    void setMaxValue(double max) { setRangeValues(minValue(), max); }
    // The disabled look shows at the next re-render.
    void setSliderDisabled(bool disabled) { setDisabledValue(disabled); }

    BidirectionalTrack track() const { return {response(), minValue(), maxValue()}; }
    double dragFraction(double value) const { return track().dragFraction(value); }
    double value(double dragFraction) const { return track().value(dragFraction); }
    using ValueSliderView::value;
    // A track position becomes a value (whole on wide ranges), with the tick on
    // arriving at zero, and is stored and reported.
    void applyDragFraction(double fraction);
    bool hasSnappedToZero() const { return hasSnappedToZero_; }

protected:
    double trackPosition() const override { return dragFraction(value()); }
    void applyFraction(double fraction) override { applyDragFraction(fraction); }
    void panBegan() override { hasSnappedToZero_ = value() == 0; }
    SliderPlacement computePlacement(double width) const override;
    QColor trackColor() const override;

private:
    bool hasSnappedToZero_ = false;
};

} // namespace tw
