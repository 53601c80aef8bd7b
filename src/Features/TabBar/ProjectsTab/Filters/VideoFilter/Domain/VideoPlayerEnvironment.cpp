#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoPlayerEnvironment.h"

#include "Platform/Architecture/MainExecutor.h"

namespace tw {

VideoPlayerEnvironment VideoPlayerEnvironment::live() {
    return {.makePlayer = [](std::shared_ptr<PlayerItem> item) { return makeMediaVideoPlayer(std::move(item)); },
            .makeDisplayLink = liveDisplayLinkFactory(),
            .postToMain = [](std::function<void()> task) { MainExecutor::shared()->post(std::move(task)); }};
}

} // namespace tw
