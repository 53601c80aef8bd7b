#pragma once

#include "Stabilization/StabilizationScanFrame.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace tw {

// The hand-over between the analysis (which pushes frames from its queues) and
// the scan overlay (which drains them on the main thread). A full feed never
// blocks the analysis: the oldest frames give way.
class StabilizationScanFeed {
public:
    static constexpr std::int64_t capacity = 45;

    // The process's one feed, made on first use.
    static StabilizationScanFeed& shared();

    StabilizationScanFeed() = default;
    StabilizationScanFeed(const StabilizationScanFeed&) = delete;
    StabilizationScanFeed& operator=(const StabilizationScanFeed&) = delete;

    struct Drained {
        std::vector<StabilizationScanFrame> frames; // oldest first
        std::int64_t serial = 0;
    };

    // Appends the frame, keeps the newest 45, and advances `serial`.
    void push(StabilizationScanFrame frame);
    // Takes every pending frame, leaving the feed empty.
    Drained drain();
    // Forgets the pending frames of a run that starts or ends, and advances
    // `serial` so a consumer can tell a new run from the old one.
    void reset();

    std::int64_t serial() const;

private:
    mutable std::mutex lock_;
    std::vector<StabilizationScanFrame> pending_;
    // Pushes and resets so far; never decreases.
    std::int64_t serial_ = 0;
};

} // namespace tw
