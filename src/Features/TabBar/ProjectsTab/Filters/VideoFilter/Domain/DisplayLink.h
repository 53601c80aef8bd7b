#pragma once

#include <functional>
#include <memory>

namespace tw {

// A ticker that calls its target on the main thread at a steady rate while it
// is not paused; the frame observer samples the player on it.
class DisplayLink {
public:
    virtual ~DisplayLink() = default;
    virtual void setPaused(bool paused) = 0;
    virtual bool isPaused() const = 0;
    // Stops the ticks for good; the target is never called afterwards.
    virtual void invalidate() = 0;
};

// Makes a running (unpaused) link that calls `tick` about `framesPerSecond` times a second.
using DisplayLinkFactory = std::function<std::shared_ptr<DisplayLink>(std::function<void()> tick, int framesPerSecond)>;

// Ticks from a timer thread, each tick posted to the main executor, so the
// target runs on the main thread like every other editor call.
DisplayLinkFactory liveDisplayLinkFactory();

} // namespace tw
