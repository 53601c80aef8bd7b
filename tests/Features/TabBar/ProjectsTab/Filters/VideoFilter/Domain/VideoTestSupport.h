#pragma once

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoEditorClient.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoPlayerEnvironment.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoReducer.h"
#include "Support/TemporaryDirectory.h"

#include <filesystem>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace tw::test {

// A player that decodes nothing: it records what the editor asks and lands
// seeks at once unless told to hold them.
class FakeVideoPlayer final : public VideoPlayer {
public:
    explicit FakeVideoPlayer(std::shared_ptr<PlayerItem> item) : item_(std::move(item)) {}

    std::shared_ptr<PlayerItem> currentItem() const override;
    void replaceCurrentItem(std::shared_ptr<PlayerItem> item) override;
    void play() override;
    void pause() override;
    float rate() const override;
    MediaTime currentTime() const override;
    void seek(const MediaTime& time, const MediaTime& before, const MediaTime& after,
              SeekCompletion completion) override;
    ObserverID addEndObserver(EndObserver observer) override;
    ObserverID addFailureObserver(FailureObserver observer) override;
    void removeObserver(ObserverID id) override;

    // Held seeks complete only through completeSeek, oldest first.
    void holdSeeks(bool hold);
    void completeSeek(bool finished = true);
    void setCurrentTime(const MediaTime& time);
    // Posts an end of the current item to the end observers.
    void reachEnd();
    // Stops, as a decoding that failed does, and tells the failure observers.
    void failDecoding();

    std::vector<MediaTime> seeks() const;
    int playCount() const;
    int endObserverCount() const;
    int failureObserverCount() const;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<PlayerItem> item_;
    float rate_ = 0;
    int plays_ = 0;
    MediaTime time_ = MediaTime::zero;
    bool hold_ = false;
    std::vector<MediaTime> seeks_;
    std::vector<SeekCompletion> held_;
    ObserverID next_ = 0;
    std::vector<std::pair<ObserverID, EndObserver>> endObservers_;
    std::vector<std::pair<ObserverID, FailureObserver>> failureObservers_;
};

// A display link that ticks only when the test says so.
class ManualDisplayLink final : public DisplayLink {
public:
    explicit ManualDisplayLink(std::function<void()> tick) : tick_(std::move(tick)) {}
    void setPaused(bool paused) override { paused_ = paused; }
    bool isPaused() const override { return paused_; }
    void invalidate() override { valid_ = false; }
    bool isValid() const { return valid_; }
    void tick() {
        if (valid_ && !paused_) tick_();
    }

private:
    std::function<void()> tick_;
    bool paused_ = false;
    bool valid_ = true;
};

// The players and links the environment below made, latest last.
struct MadeObjects {
    std::vector<std::shared_ptr<FakeVideoPlayer>> players;
    std::vector<std::shared_ptr<ManualDisplayLink>> links;
    std::vector<std::function<void()>> mainTasks;
    void runMainTasks();
};

VideoPlayerEnvironment fakeEnvironment(std::shared_ptr<MadeObjects> made);

// Answers of a 10 s 1920 x 1080 clip with no still rendering; every call is counted.
struct FakeClientCounters {
    std::atomic<int> stillRenders{0};
    std::atomic<int> captures{0};
    std::atomic<int> reports{0};
    std::atomic<bool> authorised{true};
    std::vector<VideoSaveTappedEvent> events;
    std::mutex mutex;
};
VideoEditorClient fakeClient(std::shared_ptr<FakeClientCounters> counters);

// Holds the calls that wait on it until the test opens it; a gate opens for
// good, and on destruction, so a failed test never leaves an effect hanging.
class Gate {
public:
    ~Gate() { open(); }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// A short generated clip (h264, 64 x 48, one second), written once per process and rate.
std::filesystem::path sampleClip(int framesPerSecond = 30);

} // namespace tw::test
