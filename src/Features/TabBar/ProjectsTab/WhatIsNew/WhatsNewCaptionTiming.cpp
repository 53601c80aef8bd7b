#include "Features/TabBar/ProjectsTab/WhatIsNew/WhatsNewCaptionTiming.h"

namespace tw {

const WhatsNewFeature::Chapter* currentChapter(const std::vector<WhatsNewFeature::Chapter>& chapters, double progress,
                                               double duration) {
    const double t = progress * duration;
    for (auto it = chapters.rbegin(); it != chapters.rend(); ++it)
        if (it->start <= t) return &*it;
    return nullptr;
}

std::optional<int> nextSlidePage(int page, int slideCount) {
    if (slideCount < 2) return std::nullopt;
    const int next = (page + 1) % slideCount;
    return next < 0 ? 0 : next;
}

} // namespace tw
