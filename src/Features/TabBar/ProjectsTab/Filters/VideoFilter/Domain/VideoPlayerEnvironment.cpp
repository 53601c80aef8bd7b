#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoPlayerEnvironment.h"

#include "Platform/Architecture/MainExecutor.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Media/AudioOutputKey.h"

namespace tw {

VideoPlayerEnvironment VideoPlayerEnvironment::live() {
    // Each player opens its own stream on the sound device.
    return {.makePlayer =
                [sound = dependency<AudioOutputKey>()](std::shared_ptr<PlayerItem> item) {
                    return makeMediaVideoPlayer(std::move(item), nullptr, sound());
                },
            .makeDisplayLink = liveDisplayLinkFactory(),
            .postToMain = [](std::function<void()> task) { MainExecutor::shared()->post(std::move(task)); }};
}

} // namespace tw
