#include "Features/TabBar/ProjectsTab/PanelView/View/PointerVelocity.h"

namespace tw {

void PointerVelocity::add(double time, double x, double y) {
    samples_.push_back({time, x, y});
    // One sample older than the window stays, so a slow drag still has a span to measure.
    while (samples_.size() > 2 && samples_.back().time - samples_[1].time >= window) samples_.pop_front();
}

PointerVelocity::Velocity PointerVelocity::velocity() const {
    if (samples_.size() < 2) return {};
    const Sample& first = samples_.front();
    const Sample& last = samples_.back();
    const double span = last.time - first.time;
    if (span <= 0) return {};
    return {(last.x - first.x) / span, (last.y - first.y) / span};
}

} // namespace tw
