#pragma once

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/ChaseSeeker.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/DisplayLink.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoPlayer.h"

#include <functional>
#include <memory>

namespace tw {

// How the editor state makes its player objects. The state keeps it, so a
// rebuild after an export or a clip switch makes the same kind of player as
// the first one; tests hand in stand-ins.
struct VideoPlayerEnvironment {
    std::function<std::shared_ptr<VideoPlayer>(std::shared_ptr<PlayerItem>)> makePlayer;
    DisplayLinkFactory makeDisplayLink;
    ChaseSeeker::PostToMain postToMain;

    static VideoPlayerEnvironment live();
};

} // namespace tw
