#pragma once

namespace tw {

// What the trim bar shows, in seconds; its owner writes it after the store
// has applied a move.
struct TrimBarModel {
    double duration = 0;
    double keptStart = 0;
    double keptEnd = 0;
    double playhead = 0;
    bool showsPlayhead = true;

    // Nothing cut off at either end.
    bool isUntrimmed() const { return keptStart <= 0.001 && keptEnd >= duration - 0.001; }
    // The playhead drawn inside the kept range: at the nearer end when outside it.
    double shownPlayhead() const;

    friend bool operator==(const TrimBarModel&, const TrimBarModel&) = default;
};

} // namespace tw
