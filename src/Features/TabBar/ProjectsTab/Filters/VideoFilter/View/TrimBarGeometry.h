#pragma once

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/TrimBarModel.h"
#include "Platform/Media/MediaGeometry.h"
#include "Video/Trim/TrimDragTarget.h"

#include <string>

namespace tw {

// The time range mapped onto the bar's tile area.
struct TrimWindow {
    double lower = 0;
    double upper = 1;

    // The whole clip; a clip of no length still maps onto a tiny window.
    static TrimWindow wholeClip(double duration);
    friend bool operator==(const TrimWindow&, const TrimWindow&) = default;
};

// The trim bar's maths for one width and window: the handles sit outside the
// tile area, 13 points each, so times map onto the width less both handles.
class TrimBarGeometry {
public:
    static constexpr double handleWidth = 13;
    static constexpr double barHeight = 44;
    static constexpr double tileTop = 2.5;
    static constexpr double tileHeight = 39;
    // Touches reach this far outside the bar's sides.
    static constexpr double outsideSlack = 22;
    static constexpr double zoomSpan = 3;
    // Clips this short are precise enough unzoomed.
    static constexpr double shortestZoomableClip = 4.5;

    TrimBarGeometry(double width, TrimWindow window) : width_(width), window_(window) {}

    double tileAreaWidth() const;
    double x(double time) const;
    // The time under `x` for a drag that grabbed its handle `grabOffset` from the handle's inner edge; unclamped.
    double time(double x, double grabOffset) const;
    // What a touch at `x` grabs: the nearer handle when both zones hold it
    // (a tie goes to the start), else the playhead.
    TrimDragTarget grab(double x, const TrimBarModel& model) const;
    // Tiles of `tileAspect` at the tile height, 20 to 96 points wide; none without a tile area.
    int tileCount(double tileAspect) const;
    MediaSize tilePixelSize(double tileAspect, double scale) const;
    // The 3-second window that keeps `time` under `x`, kept inside the clip.
    TrimWindow zoomWindow(double time, double x, double duration) const;
    bool containsTouch(double x) const { return x >= -outsideSlack && x <= width_ + outsideSlack; }

private:
    double dragSpan() const;

    double width_;
    TrimWindow window_;
};

// Fires once when a held handle starts lagging the finger, and not again
// until the handle catches up.
class ClampFeedback {
public:
    static constexpr double tolerance = 0.02;
    void reset() { wasClamped_ = false; }
    // True when the feedback should fire for this move.
    bool update(double requested, double held);

private:
    bool wasClamped_ = false;
};

// "%02d:%05.2f", negative times as zero: 65.3 s reads "01:05.30".
std::string formatTrimTime(double seconds);

} // namespace tw
