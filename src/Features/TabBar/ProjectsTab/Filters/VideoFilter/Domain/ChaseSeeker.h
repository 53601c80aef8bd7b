#pragma once

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoPlayer.h"

#include <functional>
#include <memory>
#include <optional>

namespace tw {

// Turns a fast stream of seek requests (scrubbing, trim drags) into exact
// seeks without a queue: one seek in flight, only the latest request waiting
// behind it. Main thread only; completions hop back through `postToMain`.
class ChaseSeeker : public std::enable_shared_from_this<ChaseSeeker> {
public:
    using PostToMain = std::function<void(std::function<void()>)>;

    static std::shared_ptr<ChaseSeeker> make(const std::shared_ptr<VideoPlayer>& player, PostToMain postToMain);

    // Callers clamp the target first; a time that is not numeric is ignored.
    void seek(const MediaTime& target);

    bool isSeeking() const { return isSeeking_; }
    const std::optional<MediaTime>& pending() const { return pending_; }

private:
    ChaseSeeker(const std::shared_ptr<VideoPlayer>& player, PostToMain postToMain)
        : player_(player), postToMain_(std::move(postToMain)) {}
    void seekCompleted();

    std::weak_ptr<VideoPlayer> player_;
    bool isSeeking_ = false;
    std::optional<MediaTime> pending_;
    PostToMain postToMain_;
};

} // namespace tw
