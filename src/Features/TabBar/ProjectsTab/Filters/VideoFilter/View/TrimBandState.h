#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"
#include "Video/Trim/TrimDragTarget.h"

#include <optional>
#include <string>

namespace tw {

// What the trim band draws from the panel state, condensed so that an
// unchanged value costs nothing. The look text and the composition flag are
// here only so that a new look reloads the tiles.
struct TrimBandViewState {
    double duration = 0;
    double keptStart = 0;
    double keptEnd = 0;
    double playhead = 0;
    std::optional<TrimDragTarget> dragging;
    bool isTrimming = false;
    double tileAspect = 16.0 / 9.0;
    std::string tileLook;
    bool hasComposition = false;
    bool canPrefetch = false;

    static TrimBandViewState make(const PanelReducerState& panel);
    friend bool operator==(const TrimBandViewState&, const TrimBandViewState&) = default;
};

inline constexpr std::string_view kPlainLook = "plain";

// Tiles show the graded source only when it differs from the plain frame:
// a camera log profile or a crop.
bool needsComposedLook(const PanelReducerState& panel);
// "plain", or the base log, the source intensity and the effective crop.
std::string composedLookKey(const PanelReducerState& panel);
// The cropped shape, else the media's, else 16:9.
double tileAspect(const PanelReducerState& panel);

// The tiles of one media, look, bar width, window and tile shape.
struct TilesKey {
    std::string media;
    std::string look;
    double width = 0;
    double lower = 0;
    double upper = 0;
    double aspect = 0;

    // The fields joined by "|", the numbers in their shortest round-trip form.
    std::string cacheKey() const;
    friend bool operator==(const TilesKey&, const TilesKey&) = default;
};

// The time bubble: 16 points of padding plus one fixed cell per character
// (digits `digitWidth`, anything else 4.2), rounded up.
double trimBubbleWidth(const std::string& text, double digitWidth);
// The bubble's left edge: centred on the anchor, kept inside the band.
double trimBubbleLeft(double anchorX, double bubbleWidth, double bandWidth);

} // namespace tw
