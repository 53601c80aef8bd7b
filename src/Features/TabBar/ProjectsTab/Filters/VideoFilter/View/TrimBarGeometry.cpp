#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/TrimBarGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tw {

double TrimBarModel::shownPlayhead() const { return std::min(std::max(playhead, keptStart), keptEnd); }

TrimWindow TrimWindow::wholeClip(double duration) { return {0, std::max(duration, 0.001)}; }

double TrimBarGeometry::tileAreaWidth() const { return std::max(width_ - 2 * handleWidth, 0.0); }

double TrimBarGeometry::x(double t) const {
    const double span = std::max(window_.upper - window_.lower, 0.001);
    return handleWidth + (t - window_.lower) / span * tileAreaWidth();
}

double TrimBarGeometry::dragSpan() const {
    const double area = tileAreaWidth();
    return area > 1 ? area : 1;
}

double TrimBarGeometry::time(double touchX, double grabOffset) const {
    return window_.lower + (window_.upper - window_.lower) * (touchX - grabOffset - handleWidth) / dragSpan();
}

TrimDragTarget TrimBarGeometry::grab(double touchX, const TrimBarModel& model) const {
    const double left = x(model.keptStart);
    const double right = x(model.keptEnd);
    // The handle itself plus the slack outside, and a little inside the kept range.
    const bool inStart = touchX >= left - handleWidth - outsideSlack && touchX <= left + 14;
    const bool inEnd = touchX >= right - 14 && touchX <= right + handleWidth + outsideSlack;
    if (inStart && inEnd) {
        const double toStart = std::abs(touchX - (left - handleWidth / 2));
        const double toEnd = std::abs(touchX - (right + handleWidth / 2));
        return toEnd < toStart ? TrimDragTarget::end : TrimDragTarget::start;
    }
    if (inStart) return TrimDragTarget::start;
    if (inEnd) return TrimDragTarget::end;
    return TrimDragTarget::playhead;
}

int TrimBarGeometry::tileCount(double tileAspect) const {
    const double area = tileAreaWidth();
    if (area <= 0) return 0;
    const double tileWidth = std::clamp(tileAspect * tileHeight, 20.0, 96.0);
    return std::max(static_cast<int>(std::round(area / tileWidth)), 1);
}

MediaSize TrimBarGeometry::tilePixelSize(double tileAspect, double scale) const {
    const int count = std::max(tileCount(tileAspect), 1);
    return {scale * (tileAreaWidth() / count), scale * tileHeight};
}

TrimWindow TrimBarGeometry::zoomWindow(double t, double touchX, double duration) const {
    double lower = t - zoomSpan * (touchX - handleWidth) / dragSpan();
    lower = std::min(std::max(lower, 0.0), std::max(duration - zoomSpan, 0.0));
    return {lower, lower + zoomSpan};
}

bool ClampFeedback::update(double requested, double held) {
    const bool clamped = std::abs(requested - held) > tolerance;
    const bool fire = clamped && !wasClamped_;
    wasClamped_ = clamped;
    return fire;
}

std::string formatTrimTime(double seconds) {
    const double t = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    const int minutes = static_cast<int>(t / 60);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%05.2f", minutes, t - 60.0 * minutes);
    return text;
}

} // namespace tw
