#pragma once

#include <functional>

namespace tw {

// The analysis's one progress figure, made of three shares: frames read,
// lens calibration and the anchor backlog. Until the calibration's cost is
// known (`weighed`), reading counts as half the work. Reports go out only when
// the whole percent rises, and never above 0.99: the caller's finish is the
// returned analysis, not a progress value.
class StabilizationProgressMeter {
public:
    StabilizationProgressMeter(double frames, std::function<void(double)> report);

    double frames() const { return frames_; }
    void setRead(double frames) { read_ = frames, report(); }
    void setCalibrated(double fraction) { calibrated_ = fraction, report(); }
    void setBacklogFitted(double fraction) { backlogFitted_ = fraction, report(); }
    // The calibration and backlog work, in frames of reading each.
    void weigh(double calibrationShare, double backlogShare);
    double value() const;

private:
    void report();

    double frames_;
    std::function<void(double)> report_;
    double calibrationShare_ = 0, backlogShare_ = 0;
    double read_ = 0, calibrated_ = 0, backlogFitted_ = 0;
    bool weighed_ = false;
    double last_ = -1;
};

} // namespace tw
