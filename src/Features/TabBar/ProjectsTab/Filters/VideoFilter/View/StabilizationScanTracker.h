#pragma once

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/StabilizationScanEntry.h"
#include "Stabilization/StabilizationDotField.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tw {

// The scan overlay's work off the main thread: it feeds the dot field with the
// analysed frames, holds each frame back until `lag` newer ones have been seen
// (so it knows which dots are about to vanish and can fade them in time), and
// turns the frames it lets go into drawings of dots and links. Used on one
// thread at a time.
class StabilizationScanTracker {
public:
    struct SceneDot {
        std::int64_t id = 0;
        float x = 0, y = 0, anchor = 0, depth = 0;
    };
    struct Snapshot {
        std::int64_t frameIndex = 0;
        std::int64_t frameCount = 0;
        MediaSize size;
        std::optional<StabilizationScanPicture> picture;
        std::vector<SceneDot> dots;
    };

    StabilizationScanTracker();

    // A fresh dot field; forgets the held frames, the seen dots and the links.
    void reset();
    // One analysed frame in; the frames that now have enough look-ahead out,
    // oldest first.
    std::vector<StabilizationScanEntry> add(const StabilizationScanFrame& frame, int lag);
    // The same from a snapshot whose dots are already known.
    std::vector<StabilizationScanEntry> admit(Snapshot snapshot, int lag);

    // The field's dots with their depths spread around 0.5 by the local median.
    static std::vector<SceneDot> sceneDots(const std::vector<StabilizationDotField::Dot>& dots);
    // The element at min(n - 1, q x n) of an ascending list; 0 when empty.
    static float quantile(double q, const std::vector<float>& sorted);
    // Only bi-planar (nv12) buffers with non-empty planes give a picture.
    static std::optional<StabilizationScanPicture> makePicture(const MediaPixelBuffer* buffer);

    std::size_t pendingCount() const { return pending_.size(); }
    std::size_t seenCount() const { return firstSeen_.size(); }
    // The smoothed strength of the link between two dots; none when it is not live.
    std::optional<double> linkStrength(std::int64_t a, std::int64_t b) const;

private:
    using Link = std::pair<std::int64_t, std::int64_t>; // smaller id first
    StabilizationScanDrawing makeDrawing(const Snapshot& snapshot, std::int64_t newestIndex, int lag);

    StabilizationDotField field_;
    std::deque<Snapshot> pending_;
    std::unordered_map<std::int64_t, std::int64_t> firstSeen_;
    std::unordered_map<std::int64_t, std::int64_t> lastSeen_;
    std::map<Link, double> links_;
};

} // namespace tw
