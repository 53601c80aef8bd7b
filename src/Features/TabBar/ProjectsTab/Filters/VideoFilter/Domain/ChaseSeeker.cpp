#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/ChaseSeeker.h"

namespace tw {

std::shared_ptr<ChaseSeeker> ChaseSeeker::make(const std::shared_ptr<VideoPlayer>& player, PostToMain postToMain) {
    return std::shared_ptr<ChaseSeeker>(new ChaseSeeker(player, std::move(postToMain)));
}

void ChaseSeeker::seek(const MediaTime& target) {
    if (!target.isNumeric()) return;
    if (isSeeking_) {
        pending_ = target;
        return;
    }
    const auto player = player_.lock();
    if (!player) return;
    isSeeking_ = true;
    std::weak_ptr<ChaseSeeker> weak = weak_from_this();
    PostToMain post = postToMain_;
    player->seekExactly(target, [weak, post](bool) {
        // Interrupted or finished alike: the next target goes next.
        post([weak] {
            if (auto self = weak.lock()) self->seekCompleted();
        });
    });
}

void ChaseSeeker::seekCompleted() {
    isSeeking_ = false;
    if (!pending_) return;
    const MediaTime next = *pending_;
    pending_.reset();
    seek(next);
}

} // namespace tw
