#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/UnidirectionalSliderView.h"

#include "UI/KitColors.h"

namespace tw {

UnidirectionalSliderView::UnidirectionalSliderView(QWidget* parent, std::shared_ptr<MainScheduler> scheduler,
                                                   PlatformTraits traits)
    : ValueSliderView(parent, std::move(scheduler), traits) {
    setRangeValues(0, 100);
}

void UnidirectionalSliderView::setMinValue(double min) {
    setRangeValues(min, maxValue());
    updateThumbAndProgress();
}

void UnidirectionalSliderView::setMaxValue(double max) {
    setRangeValues(minValue(), max);
    updateThumbAndProgress();
}

void UnidirectionalSliderView::setSliderDisabled(bool disabled) {
    setDisabledValue(disabled);
    updateThumbAndProgress();
}

SliderPlacement UnidirectionalSliderView::computePlacement(double width) const {
    const double f = isSliderDisabled() ? 0.0 : response().fraction(value(), minValue(), maxValue());
    return SliderPlacement::unidirectional(f, width);
}

// The system's grey, as the phone draws an untinted track.
QColor UnidirectionalSliderView::trackColor() const { return colorFromHexText("#8E8E93"); }

} // namespace tw
