#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/VideoEditorControlsMath.h"

#include "UI/Core/Formatters.h"

#include <algorithm>
#include <cmath>

namespace tw {

VideoTimeDisplay VideoTimeDisplay::make(double position, double duration, const std::optional<TrimRange>& trim) {
    double elapsed = std::max(position, 0.0);
    double total = std::max(duration, 0.0);
    if (trim) {
        const double start = trim->start.seconds();
        total = std::max(trim->end.seconds() - start, 0.0);
        elapsed = std::max(position - start, 0.0);
    }
    VideoTimeDisplay display;
    display.total = total;
    display.shown = std::min(elapsed, total);
    display.text = formattedDuration(display.shown) + "/" + formattedDuration(total);
    return display;
}

double seekTarget(double sliderValue, const std::optional<TrimRange>& trim) {
    return (trim ? trim->start.seconds() : 0.0) + sliderValue;
}

double FullscreenDrag::progress(double base, double travel, double span) {
    return base + travel / (span > 0 ? span : 1);
}

bool FullscreenDrag::targetsFullscreen(double base, double travel, double span, double velocityY) {
    if (std::abs(velocityY) > flickSpeed) return velocityY > 0;
    return std::clamp(progress(base, travel, span), 0.0, 1.0) > 0.5;
}

} // namespace tw
