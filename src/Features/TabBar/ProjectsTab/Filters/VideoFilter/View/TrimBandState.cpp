#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/TrimBandState.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tw {

namespace {

std::string shortest(double value) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

std::string cropText(const CropState& crop) {
    return std::to_string(crop.quarterTurns) + "," + (crop.flipH ? "h" : "-") + (crop.flipV ? "v" : "-") + "," +
           shortest(crop.tilt) + "," + shortest(crop.rect.x) + "," + shortest(crop.rect.y) + "," +
           shortest(crop.rect.width) + "," + shortest(crop.rect.height) + "," +
           std::to_string(static_cast<int>(crop.aspect)) + "," + (crop.isAspectSwapped ? "s" : "-") +
           (crop.showsGuides ? "g" : "-");
}

double sourceIntensity(const PanelReducerState& panel) {
    for (const EditCollection& entry : panel.editCollection())
        if (entry.option == EditOption::source) return entry.intensity;
    return 0;
}

} // namespace

bool needsComposedLook(const PanelReducerState& panel) {
    return panel.currentBaseLog() != CurrentBaseLog::regular || !panel.effectiveCrop().isIdentity();
}

std::string composedLookKey(const PanelReducerState& panel) {
    if (!needsComposedLook(panel)) return std::string(kPlainLook);
    return std::string(rawValue(panel.currentBaseLog())) + "|" + shortest(sourceIntensity(panel)) + "|" +
           cropText(panel.effectiveCrop());
}

double tileAspect(const PanelReducerState& panel) {
    if (const auto cropped = panel.effectiveCropAspectRatio(); cropped && *cropped > 0) return *cropped;
    const Size2D media = panel.mediaSize();
    if (media.width > 0 && media.height > 0) return media.width / media.height;
    return 16.0 / 9.0;
}

TrimBandViewState TrimBandViewState::make(const PanelReducerState& panel) {
    TrimBandViewState view;
    const MediaTime file = panel.videoFileDuration();
    view.duration = file.isNumeric() ? file.seconds() : 0;
    const auto kept = panel.displayedTrimRange();
    view.keptStart = kept ? kept->start.seconds() : 0;
    view.keptEnd = kept ? kept->end().seconds() : view.duration;
    view.playhead = panel.trimPlayhead();
    view.dragging = panel.trimDragging();
    view.isTrimming = panel.isTrimming();
    view.tileAspect = tw::tileAspect(panel);
    view.tileLook = composedLookKey(panel);
    view.hasComposition = panel.originalComposition() != nullptr;
    view.canPrefetch = !panel.isInitialFilterApplied() && view.duration > 0 && !panel.isCropping();
    return view;
}

std::string TilesKey::cacheKey() const {
    return media + "|" + look + "|" + shortest(width) + "|" + shortest(lower) + "|" + shortest(upper) + "|" +
           shortest(aspect);
}

double trimBubbleWidth(const std::string& text, double digitWidth) {
    double cells = 0;
    for (const char c : text) cells += (c >= '0' && c <= '9') ? digitWidth : 4.2;
    return std::ceil(16 + cells);
}

double trimBubbleLeft(double anchorX, double bubbleWidth, double bandWidth) {
    const double half = bubbleWidth / 2;
    const double centre = std::min(std::max(anchorX, half), bandWidth - half);
    return centre - half;
}

} // namespace tw
