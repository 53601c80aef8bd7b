#pragma once

#include "Platform/Foundation/MediaTime.h"
#include "Platform/Media/MediaPixelBuffer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace tw {

// One decoded player frame and the item time it belongs to.
struct PublishedFrame {
    MediaTime time;
    std::shared_ptr<const MediaPixelBuffer> pixels;
};

// A subject of published frames: every subscriber gets each frame, on the
// publishing thread. Subscribing and cancelling are safe from any thread.
class FramePublisher {
public:
    using Subscriber = std::function<void(const PublishedFrame&)>;
    using Token = std::uint64_t;

    Token subscribe(Subscriber subscriber) {
        std::lock_guard lock(mutex_);
        subscribers_.emplace(++next_, std::make_shared<Subscriber>(std::move(subscriber)));
        return next_;
    }
    void cancel(Token token) {
        std::lock_guard lock(mutex_);
        subscribers_.erase(token);
    }
    std::size_t subscriberCount() {
        std::lock_guard lock(mutex_);
        return subscribers_.size();
    }
    void send(const PublishedFrame& frame) {
        std::map<Token, std::shared_ptr<Subscriber>> copy;
        {
            std::lock_guard lock(mutex_);
            copy = subscribers_;
        }
        for (const auto& [token, subscriber] : copy) (*subscriber)(frame);
    }

private:
    std::mutex mutex_;
    Token next_ = 0;
    std::map<Token, std::shared_ptr<Subscriber>> subscribers_;
};

} // namespace tw
