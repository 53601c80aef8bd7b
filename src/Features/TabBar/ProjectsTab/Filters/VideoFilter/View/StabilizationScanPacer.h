#pragma once

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/StabilizationScanEntry.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace tw {

// The scan overlay's replay clock, on the main thread. Frames come back from
// the dot tracker in bursts; the pacer measures their arrival rate, keeps a
// small reserve and shows them at a smoothed pace that speeds up when the
// reserve grows (never above 30 a second: the surplus is skipped). When the
// analysis has covered the clip it times the closing flash. Times are seconds
// on any monotonic clock.
class StabilizationScanPacer {
public:
    static constexpr std::size_t queueLimit = 150;
    static constexpr double maximumDim = 0.24;
    static constexpr double finishDelay = 0.3;

    struct FinishLook {
        double glow = 0; // extra dot radius, as a fraction
        double fade = 1; // overlay alpha
    };

    // A new scan starting at `now`: nothing queued or shown, the rate back to 30.
    void reset(double now);

    // How many newer frames the tracker waits for before it lets a frame go.
    int lag() const;
    double elapsed(double now) const { return now - scanStart_; }

    void enqueue(std::vector<StabilizationScanEntry> entries, double now);
    // The tracker finished a batch whose last frame was `index` of `count`.
    void batchDone(std::int64_t index, std::int64_t count);
    // Moves the replay on; whether another entry became current.
    bool present(double now);

    // Starts the closing flash and returns how long the caller waits before
    // fading out: 0 (no flash) unless something is shown, motion is allowed and
    // the analysis reached 97% of the frames.
    double beginFinish(double now, bool reduceMotion);
    bool isFinishing() const { return finishStart_.has_value(); }
    // The flash at `now`; none before beginFinish() started one.
    std::optional<FinishLook> finishLook(double now) const;

    const std::optional<StabilizationScanEntry>& current() const { return current_; }
    // The analysed frames' size; 16 x 9 until a drawn entry says otherwise.
    MediaSize frameSize() const { return frameSize_; }
    // The black veil over the replayed picture: rises with each shown entry up to 0.24.
    double dim() const { return dim_; }
    double rate() const { return rate_; }
    std::optional<double> pace() const { return pace_; }
    std::size_t queued() const { return queue_.size(); }
    std::int64_t newestIndex() const { return newestIndex_; }
    std::int64_t expectedFrames() const { return expectedFrames_; }

private:
    double scanStart_ = 0;
    std::deque<StabilizationScanEntry> queue_;
    std::optional<StabilizationScanEntry> current_;
    double rate_ = 30;
    std::optional<double> lastArrival_;
    std::optional<double> pace_;
    double stepCarry_ = 0;
    std::optional<double> nextDue_;
    MediaSize frameSize_{16, 9};
    std::int64_t newestIndex_ = -1;
    std::int64_t expectedFrames_ = 0;
    std::optional<double> finishStart_;
    double dim_ = 0;
};

} // namespace tw
