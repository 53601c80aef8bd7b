#pragma once

#include "Platform/Foundation/MediaTimeRange.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/MediaError.h"
#include "Stabilization/StabilizationAnchor.h"
#include "Stabilization/StabilizationScanFrame.h"
#include "Stabilization/State/StabilizationAnalysis.h"

#include <expected>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>

namespace tw {

// Measures a clip's camera motion end to end: frames read at most 640 px on
// the long side, registration estimates running ahead on eight vision threads,
// the point tracker (each frame's pyramid built on a thread of its own while
// the frame before is tracked), the motion solver with its lens calibration
// (on a thread of its own, frames handed over in order), the anchors and the
// drift, assembled into a stored analysis.
struct StabilizationAnalyzer {
    enum class Failure {
        readerFailed,        // the reader could not be made, started, or failed while reading
        noVideoTrack,        // no video track, or a degenerate oriented size
        tooShort,            // fewer than two frames were read
        inconsistentAnalysis // the solver's motions do not match the frames read
    };

    // What ends an analysis without a result. Cancellation is not a failure:
    // callers tell it apart with `isCancellation()` and report nothing.
    struct Error {
        std::optional<Failure> failure; // none: cancelled
        std::optional<MediaError> readerError;

        static Error cancelled() { return {}; }
        static Error failed(Failure f, std::optional<MediaError> e = std::nullopt) { return {f, std::move(e)}; }
        bool isCancellation() const { return !failure; }
        std::string description() const;
    };

    using Anchor = StabilizationAnchor;
    using Result = std::expected<SharedStabilizationAnalysis, Error>;

    // A frame's retention (the share of its points that survived from the
    // previous frame) when the previous frame had too few points to judge:
    // 1, "nothing was lost", so a thin frame never counts as a cut.
    static constexpr double kDefaultRetention = 1.0;

    // Runs on the calling thread, which may block for the whole analysis (an
    // effect's body). `progress` receives 0 ... 0.99 in rising whole percents;
    // `scan`, when given, every analysed frame with its tracked points; both
    // on the calling thread. A stop request ends the run after the current
    // frame with `Error::cancelled()`.
    static Result analyze(const Asset& asset, const std::optional<MediaTimeRange>& timeRange,
                          const std::function<void(double)>& progress,
                          const std::function<void(StabilizationScanFrame)>& scan, std::stop_token stop = {});
};

} // namespace tw
