/*
 * Folds three work shares, all counted in frames, into one fraction; the setters and weigh() end
 * in report(), which forwards value() once its whole percent has risen.
 */
#include "Stabilization/StabilizationProgressMeter.h"

#include <algorithm>
#include <cmath>

namespace tw {

StabilizationProgressMeter::StabilizationProgressMeter(double frames, std::function<void(double)> report)
    : frames_(std::max(frames, 1.0)), report_(std::move(report)) {}

void StabilizationProgressMeter::weigh(double calibrationShare, double backlogShare) {
    calibrationShare_ = std::min(calibrationShare, frames_);
    backlogShare_ = std::min(backlogShare, frames_);
    weighed_ = true;
    report();
}

double StabilizationProgressMeter::value() const {
    // Weighing can lower the figure: with 100 frames, 50 read gives 0.25, and weigh(100, 100)
    // makes that 50/300, about 0.17, so report() stays silent until 26 percent is reached.
    const double total = weighed_ ? frames_ + calibrationShare_ + backlogShare_ : 2 * frames_;
    return std::min((read_ + calibrationShare_ * calibrated_ + backlogShare_ * backlogFitted_) / total, 0.99);
}

void StabilizationProgressMeter::report() {
    const double v = value();
    if (!(std::floor(v * 100) > std::floor(last_ * 100))) return;
    last_ = v;
    if (report_) report_(v);
}

} // namespace tw
