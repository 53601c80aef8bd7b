#pragma once

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/DisplayLink.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/FramePublisher.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoPlayer.h"
#include "Platform/Media/PlayerItemVideoOutput.h"

#include <memory>
#include <optional>

namespace tw {

// Samples the player's video output on a display link and publishes the newest
// frame with its item time, at most one frame per 1/30 s of item time. The
// throttle runs on item time, not wall time, so a stalled main thread never
// makes it skip frames it would otherwise show. Main thread only.
class PlayerFrameObserver {
public:
    static constexpr MediaTime minimumFrameInterval = MediaTime::make(1, 30);

    // Starts with a paused link: nothing is published until the owner unpauses it.
    PlayerFrameObserver(std::shared_ptr<VideoPlayer> player, std::shared_ptr<PlayerItemVideoOutput> videoOutput,
                        DisplayLinkFactory makeLink);
    ~PlayerFrameObserver();
    PlayerFrameObserver(const PlayerFrameObserver&) = delete;
    PlayerFrameObserver& operator=(const PlayerFrameObserver&) = delete;

    // No second link while one exists; a link made here runs at once.
    void startDisplayLink();
    void stopDisplayLink();
    void displayLinkDidTick();

    // Pauses or resumes delivery; nothing without a link.
    void setPaused(bool paused);
    // Makes the link when there is none, then unpauses it.
    void resume();

    FramePublisher& publisher() { return *publisher_; }
    std::shared_ptr<FramePublisher> sharedPublisher() const { return publisher_; }
    const std::shared_ptr<DisplayLink>& displayLink() const { return displayLink_; }
    const std::optional<MediaTime>& lastPublishedTime() const { return lastPublishedTime_; }

private:
    std::shared_ptr<FramePublisher> publisher_ = std::make_shared<FramePublisher>();
    std::shared_ptr<VideoPlayer> player_;
    std::shared_ptr<PlayerItemVideoOutput> videoOutput_;
    DisplayLinkFactory makeLink_;
    std::shared_ptr<DisplayLink> displayLink_;
    std::optional<MediaTime> lastPublishedTime_;
};

} // namespace tw
