#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewVideoView.h"

namespace tw {

WhatsNewVideoPlayerView* WhatsNewVideoView::make(QWidget* parent, WhatsNewVideoServices services) const {
    auto* view = new WhatsNewVideoPlayerView(url, parent, std::move(services));
    // The clock is shared, so it may outlive the view; it only hears while the view lives.
    view->onProgress = [clock = clock](double progress, double duration) {
        if (clock) clock->report(progress, duration);
    };
    update(*view);
    return view;
}

void WhatsNewVideoView::update(WhatsNewVideoPlayerView& view) const { view.setActive(isActive); }

void WhatsNewVideoView::dismantle(WhatsNewVideoPlayerView& view) { view.tearDown(); }

} // namespace tw
