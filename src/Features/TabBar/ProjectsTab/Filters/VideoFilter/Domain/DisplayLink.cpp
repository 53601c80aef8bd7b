#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/DisplayLink.h"

#include "Platform/Architecture/MainExecutor.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tw {

namespace {

class TimerDisplayLink final : public DisplayLink {
public:
    TimerDisplayLink(std::function<void()> tick, int framesPerSecond)
        : shared_(std::make_shared<Shared>(std::move(tick))),
          interval_(std::chrono::microseconds(1'000'000 / (framesPerSecond > 0 ? framesPerSecond : 30))) {
        thread_ = std::jthread([shared = shared_, interval = interval_](std::stop_token stop) {
            auto next = std::chrono::steady_clock::now();
            std::mutex m;
            std::condition_variable_any cv;
            while (!stop.stop_requested()) {
                next += interval;
                std::unique_lock lock(m);
                cv.wait_until(lock, stop, next, [] { return false; });
                if (stop.stop_requested()) return;
                if (shared->paused || !shared->live) continue;
                // A tick still queued behind a slow main thread is not doubled.
                if (shared->queued.exchange(true)) continue;
                MainExecutor::shared()->post([shared] {
                    shared->queued = false;
                    if (shared->live && !shared->paused) shared->tick();
                });
            }
        });
    }
    ~TimerDisplayLink() override { invalidate(); }

    void setPaused(bool paused) override { shared_->paused = paused; }
    bool isPaused() const override { return shared_->paused; }
    void invalidate() override {
        shared_->live = false;
        thread_.request_stop();
    }

private:
    struct Shared {
        explicit Shared(std::function<void()> t) : tick(std::move(t)) {}
        std::function<void()> tick;
        std::atomic<bool> paused{false};
        std::atomic<bool> live{true};
        std::atomic<bool> queued{false};
    };
    std::shared_ptr<Shared> shared_;
    std::chrono::microseconds interval_;
    std::jthread thread_;
};

} // namespace

DisplayLinkFactory liveDisplayLinkFactory() {
    return [](std::function<void()> tick, int framesPerSecond) -> std::shared_ptr<DisplayLink> {
        return std::make_shared<TimerDisplayLink>(std::move(tick), framesPerSecond);
    };
}

} // namespace tw
