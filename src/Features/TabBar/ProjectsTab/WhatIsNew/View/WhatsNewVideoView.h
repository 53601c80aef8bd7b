#pragma once

#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewVideoPlayerView.h"
#include "Features/TabBar/ProjectsTab/WhatIsNew/WhatsNewPlaybackClock.h"

#include <filesystem>
#include <memory>

namespace tw {

// Places one clip into a screen and drives it: what to play, which clock hears
// its position and whether it is the visible one. It holds values only; the
// player view it makes owns the player.
struct WhatsNewVideoView {
    std::filesystem::path url;
    std::shared_ptr<WhatsNewPlaybackClock> clock;
    bool isActive = false;

    // A player view for `url` reporting into `clock`, already in the `isActive` state.
    WhatsNewVideoPlayerView* make(QWidget* parent, WhatsNewVideoServices services = {}) const;
    // Applies `isActive`; a new `url` or `clock` is not applied to a view already made.
    void update(WhatsNewVideoPlayerView& view) const;
    static void dismantle(WhatsNewVideoPlayerView& view);
};

} // namespace tw
