#pragma once

#include "Features/TabBar/ProjectsTab/WhatIsNew/WhatsNewFeature.h"

#include <optional>
#include <vector>

namespace tw {

// The chapter whose title shows at progress × duration seconds: the last one
// in the list that has begun (of equal starts, the later). None before the
// first start or without chapters.
const WhatsNewFeature::Chapter* currentChapter(const std::vector<WhatsNewFeature::Chapter>& chapters, double progress,
                                               double duration);

// The carousel page after `page` once its slide's time is up, wrapping to the
// first; none with fewer than two slides, where the carousel stays put.
std::optional<int> nextSlidePage(int page, int slideCount);

} // namespace tw
