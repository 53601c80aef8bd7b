#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/BidirectionalSliderView.h"

#include "UI/KitColors.h"

namespace tw {

BidirectionalSliderView::BidirectionalSliderView(QWidget* parent, std::shared_ptr<MainScheduler> scheduler,
                                                 PlatformTraits traits)
    : ValueSliderView(parent, std::move(scheduler), traits) {
    setRangeValues(-100, 100);
}

void BidirectionalSliderView::applyDragFraction(double fraction) {
    const double v = track().dragValue(fraction);
    if (v != 0) hasSnappedToZero_ = false;
    if (v == 0 && !hasSnappedToZero_) {
        if (haptics().generateFeedback) haptics().generateFeedback(ImpactFeedbackStyle::soft);
        hasSnappedToZero_ = true;
    }
    setValue(v, true);
}

SliderPlacement BidirectionalSliderView::computePlacement(double width) const {
    const BidirectionalTrack t = track();
    const double f = t.response.fraction(value(), t.minValue, t.maxValue);
    return SliderPlacement::bidirectional(f, t.zeroFraction(), width, value() < 0);
}

QColor BidirectionalSliderView::trackColor() const { return assetColor(AssetColor::backgroundSegment); }

} // namespace tw
