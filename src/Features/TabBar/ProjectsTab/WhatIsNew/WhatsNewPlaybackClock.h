#pragma once

#include "Platform/Architecture/ObservableState.h"

#include <optional>

namespace tw {

// Where a what's-new clip is in its current pass. Shared by reference between
// the clip's player and the captions that read it; written on the GUI thread.
struct WhatsNewPlaybackClock {
    TW_TRACKED(double, progress, 0.0); // 0...1 within the pass
    TW_TRACKED(double, duration, 0.0); // seconds; 0 until the first report

    // Progress first, then duration; each is announced only when it changed,
    // so readers wake for real changes only.
    void report(double newProgress, double newDuration) {
        set(progressKey, newProgress);
        set(durationKey, newDuration);
    }
    TW_OBSERVABLE_STATE();
};

// The progress to report at `seconds` into a clip of `length` seconds: clamped
// to 0...1, and none while the length is not a finite positive number.
std::optional<double> playbackProgress(double seconds, double length);

} // namespace tw
