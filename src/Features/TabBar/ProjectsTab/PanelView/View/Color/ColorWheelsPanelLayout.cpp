#include "Features/TabBar/ProjectsTab/PanelView/View/Color/ColorWheelsPanelLayout.h"

#include <algorithm>

namespace tw {

namespace {

constexpr double sideLuminanceWidth = 60;
constexpr double cardLuminanceWidth = 84;
constexpr double sideLuminanceGap = 18;  // from the caption's trailing edge to the column's centre
constexpr double sideCaptionGap = 26;
constexpr double cardCaptionGap = 12;
constexpr double cardCaptionTop = 8;

} // namespace

ColorWheelsPanelLayout ColorWheelsPanelLayout::make(const Input& in) {
    // Everything of the block but the wheel; the wheel takes what is left.
    double fixed = tabsHeight + tabsToWheel;
    if (in.card) fixed += cardCaptionTop + in.captionHeight;
    const double room = in.height - 2 * verticalMargin - fixed;
    const double side = std::clamp(room, minimumWheel, preferredWheel);
    const double top = (in.height - (fixed + side)) / 2;

    ColorWheelsPanelLayout l;
    l.tabs = {(in.width - in.tabsWidth) / 2, top, in.tabsWidth, tabsHeight};
    const double wheelCenterX = in.width / 2 + (in.card ? cardWheelShift : 0);
    l.wheel = {wheelCenterX - side / 2, l.tabs.bottom() + tabsToWheel, side, side};

    const double hostCenterX = l.wheel.x - hostToWheel;
    const double hostHeight = std::max(0.0, side - hostInset);
    l.luminanceHost = {hostCenterX - hostWidth / 2, l.wheel.centerY() - hostHeight / 2, hostWidth, hostHeight};

    const double captionHeight = in.captionHeight;
    if (in.card) {
        l.luminanceCaption = {hostCenterX - cardLuminanceWidth / 2, l.wheel.bottom() + cardCaptionTop, cardLuminanceWidth,
                              captionHeight};
    } else {
        const double trailing = hostCenterX - sideLuminanceGap;
        l.luminanceCaption = {trailing - sideLuminanceWidth, l.wheel.centerY() - captionHeight / 2, sideLuminanceWidth,
                              captionHeight};
    }
    const double captionX = l.wheel.right() + (in.card ? cardCaptionGap : sideCaptionGap);
    l.hueCaption = {captionX, l.wheel.centerY() - captionOffset - captionHeight / 2, captionWidth, captionHeight};
    l.strengthCaption = {captionX, l.wheel.centerY() + captionOffset - captionHeight / 2, captionWidth, captionHeight};
    return l;
}

bool ColorWheelsPanelLayout::wantsCardLayout(bool regularTablet, double panelWidth, bool hasVerticalBarEdge) {
    if (regularTablet) return panelWidth > 0 && panelWidth < 500;
    return hasVerticalBarEdge;
}

} // namespace tw
