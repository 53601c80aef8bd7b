#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/StabilizationScanPacer.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

constexpr double kStartRate = 30;
constexpr double kShownRateLimit = 30;
constexpr double kMinimumPace = 6;
constexpr double kPaceSmoothing = 0.08;
// Entries due within half a display frame are shown now.
constexpr double kEarlyTolerance = 1.0 / 120;
constexpr double kCatchUpWindow = 1.0 / 60;
constexpr double kDimStep = 0.02;
constexpr double kFinishCoverage = 0.97;

} // namespace

void StabilizationScanPacer::reset(double now) {
    queue_.clear();
    current_.reset();
    lastArrival_.reset();
    pace_.reset();
    nextDue_.reset();
    finishStart_.reset();
    rate_ = kStartRate;
    stepCarry_ = 0;
    newestIndex_ = -1;
    expectedFrames_ = 0;
    scanStart_ = now;
    dim_ = 0;
}

int StabilizationScanPacer::lag() const { return std::clamp(static_cast<int>(rate_ * 0.4), 20, 60); }

void StabilizationScanPacer::enqueue(std::vector<StabilizationScanEntry> entries, double now) {
    if (lastArrival_ && *lastArrival_ < now) {
        const double dt = now - *lastArrival_;
        const double measured = static_cast<double>(entries.size()) / dt;
        rate_ = std::clamp(rate_ + (1 - std::exp(-dt)) * (measured - rate_), 4.0, 240.0);
    }
    lastArrival_ = now;
    for (auto& entry : entries) queue_.push_back(std::move(entry));
    while (queue_.size() > queueLimit) queue_.pop_front();
}

void StabilizationScanPacer::batchDone(std::int64_t index, std::int64_t count) {
    newestIndex_ = std::max(newestIndex_, index);
    expectedFrames_ = std::max(expectedFrames_, count);
}

bool StabilizationScanPacer::present(double now) {
    const auto n = static_cast<double>(queue_.size());
    if (n == 0) return false;
    if (!current_) {
        const double reserve = rate_ / 4 >= 3 ? rate_ / 4 : 3;
        if (n < reserve) return false;
    }
    if (nextDue_ && now + kEarlyTolerance < *nextDue_) return false;

    const double ratio = n / std::max(rate_, 1.0);
    const double target = rate_ * std::clamp(1 + 1.2 * (ratio - 0.5), 0.5, 1.6);
    pace_ = std::max(pace_ ? *pace_ + kPaceSmoothing * (target - *pace_) : target, kMinimumPace);

    std::size_t step = 1;
    double interval = 1 / *pace_;
    if (*pace_ > kShownRateLimit) {
        const double carry = *pace_ / kShownRateLimit + stepCarry_;
        const int k = std::max(static_cast<int>(carry), 1);
        stepCarry_ = carry - k;
        step = std::min(queue_.size(), static_cast<std::size_t>(k));
        interval = 1 / kShownRateLimit;
    }
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(step - 1));
    current_ = std::move(queue_.front());
    queue_.pop_front();

    const MediaSize size = current_->drawing.size;
    if (size.width > 0 && !(size == frameSize_)) frameSize_ = size;
    dim_ = std::min(dim_ + kDimStep, maximumDim);
    nextDue_ = nextDue_ && now - *nextDue_ < kCatchUpWindow ? *nextDue_ + interval : now + interval;
    return true;
}

double StabilizationScanPacer::beginFinish(double now, bool reduceMotion) {
    if (finishStart_ || !current_ || reduceMotion || expectedFrames_ <= 0) return 0;
    // A run cut short (cancelled, failed) ends without the flash.
    if (newestIndex_ + 1 < static_cast<std::int64_t>(static_cast<double>(expectedFrames_) * kFinishCoverage)) return 0;
    finishStart_ = now;
    return finishDelay;
}

std::optional<StabilizationScanPacer::FinishLook> StabilizationScanPacer::finishLook(double now) const {
    if (!finishStart_) return std::nullopt;
    const double t = now - *finishStart_;
    const double fade = t <= 0.25 ? 1.0 : std::max(0.0, 1 - 2 * (t - 0.25));
    return FinishLook{0.5 * std::exp(-7 * t), fade};
}

} // namespace tw
