#include "VideoTestSupport.h"

#include "ClipFactory.h"

#include <stdexcept>

namespace tw::test {

std::shared_ptr<PlayerItem> FakeVideoPlayer::currentItem() const {
    std::lock_guard lock(mutex_);
    return item_;
}
void FakeVideoPlayer::replaceCurrentItem(std::shared_ptr<PlayerItem> item) {
    std::lock_guard lock(mutex_);
    item_ = std::move(item);
}
void FakeVideoPlayer::play() {
    std::lock_guard lock(mutex_);
    rate_ = 1;
    ++plays_;
}
void FakeVideoPlayer::pause() {
    std::lock_guard lock(mutex_);
    rate_ = 0;
}
float FakeVideoPlayer::rate() const {
    std::lock_guard lock(mutex_);
    return rate_;
}
MediaTime FakeVideoPlayer::currentTime() const {
    std::lock_guard lock(mutex_);
    return time_;
}
void FakeVideoPlayer::seek(const MediaTime& time, const MediaTime&, const MediaTime&, SeekCompletion completion) {
    {
        std::lock_guard lock(mutex_);
        seeks_.push_back(time);
        time_ = time;
        if (hold_) {
            held_.push_back(std::move(completion));
            return;
        }
    }
    if (completion) completion(true);
}
VideoPlayer::ObserverID FakeVideoPlayer::addEndObserver(EndObserver observer) {
    std::lock_guard lock(mutex_);
    endObservers_.emplace_back(++next_, std::move(observer));
    return next_;
}
VideoPlayer::ObserverID FakeVideoPlayer::addFailureObserver(FailureObserver observer) {
    std::lock_guard lock(mutex_);
    failureObservers_.emplace_back(++next_, std::move(observer));
    return next_;
}
void FakeVideoPlayer::removeObserver(ObserverID id) {
    std::lock_guard lock(mutex_);
    std::erase_if(endObservers_, [id](const auto& entry) { return entry.first == id; });
    std::erase_if(failureObservers_, [id](const auto& entry) { return entry.first == id; });
}
void FakeVideoPlayer::holdSeeks(bool hold) {
    std::lock_guard lock(mutex_);
    hold_ = hold;
}
void FakeVideoPlayer::completeSeek(bool finished) {
    SeekCompletion completion;
    {
        std::lock_guard lock(mutex_);
        if (held_.empty()) throw std::logic_error("no seek in flight");
        completion = std::move(held_.front());
        held_.erase(held_.begin());
    }
    if (completion) completion(finished);
}
void FakeVideoPlayer::setCurrentTime(const MediaTime& time) {
    std::lock_guard lock(mutex_);
    time_ = time;
}
void FakeVideoPlayer::reachEnd() {
    std::vector<std::pair<ObserverID, EndObserver>> observers;
    std::shared_ptr<PlayerItem> item;
    {
        std::lock_guard lock(mutex_);
        observers = endObservers_;
        item = item_;
    }
    for (auto& [id, observer] : observers) observer(item);
}
void FakeVideoPlayer::failDecoding() {
    std::vector<std::pair<ObserverID, FailureObserver>> observers;
    std::shared_ptr<PlayerItem> item;
    {
        std::lock_guard lock(mutex_);
        rate_ = 0;
        observers = failureObservers_;
        item = item_;
    }
    for (auto& [id, observer] : observers) observer(item);
}
std::vector<MediaTime> FakeVideoPlayer::seeks() const {
    std::lock_guard lock(mutex_);
    return seeks_;
}
int FakeVideoPlayer::playCount() const {
    std::lock_guard lock(mutex_);
    return plays_;
}
int FakeVideoPlayer::endObserverCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(endObservers_.size());
}

int FakeVideoPlayer::failureObserverCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(failureObservers_.size());
}

void MadeObjects::runMainTasks() {
    while (!mainTasks.empty()) {
        auto task = std::move(mainTasks.front());
        mainTasks.erase(mainTasks.begin());
        task();
    }
}

VideoPlayerEnvironment fakeEnvironment(std::shared_ptr<MadeObjects> made) {
    VideoPlayerEnvironment environment;
    environment.makePlayer = [made](std::shared_ptr<PlayerItem> item) -> std::shared_ptr<VideoPlayer> {
        made->players.push_back(std::make_shared<FakeVideoPlayer>(std::move(item)));
        return made->players.back();
    };
    environment.makeDisplayLink = [made](std::function<void()> tick, int) -> std::shared_ptr<DisplayLink> {
        made->links.push_back(std::make_shared<ManualDisplayLink>(std::move(tick)));
        return made->links.back();
    };
    // Seek completions come on the test's thread in these tests; they run when the test says.
    environment.postToMain = [made](std::function<void()> task) { made->mainTasks.push_back(std::move(task)); };
    return environment;
}

VideoEditorClient fakeClient(std::shared_ptr<FakeClientCounters> counters) {
    VideoEditorClient client;
    client.loadDuration = [](const Asset&) -> std::optional<MediaTime> { return MediaTime::make(10, 1); };
    client.makeSnapper = [](const Asset&, const MediaTime&) { return std::shared_ptr<const VideoFrameSnapper>(); };
    client.availableQualities = [](const Asset&) {
        return std::vector<VideoQuality>{VideoQuality::p540, VideoQuality::p720, VideoQuality::p1080,
                                         VideoQuality::original};
    };
    client.qualitiesForSize = [](VideoSize) {
        return std::vector<VideoQuality>{VideoQuality::p540, VideoQuality::p720, VideoQuality::original};
    };
    client.videoDisplaySize = [](const Asset&) -> std::optional<VideoSize> { return VideoSize{1920, 1080}; };
    client.frameHistogram = [](const MediaPixelBuffer&) -> std::optional<ColorHistogram> { return std::nullopt; };
    client.stillHistogram = [counters](const Asset&, VideoEditorClient::Composition,
                                       const MediaTime&) -> std::optional<ColorHistogram> {
        ++counters->stillRenders;
        return std::nullopt;
    };
    client.captureFrame = [counters](const Asset&, const MediaTime&, VideoEditorClient::Composition) -> SharedImage {
        ++counters->captures;
        return nullptr;
    };
    client.requestAddAuthorization = [counters] { return counters->authorised.load(); };
    client.resetCapabilityCache = [] {};
    client.reportSaveTapped = [counters](const VideoSaveTappedEvent& event) {
        std::lock_guard lock(counters->mutex);
        counters->events.push_back(event);
        ++counters->reports;
    };
    client.observeMediaServicesReset = [](std::function<void()>) { return std::function<void()>([] {}); };
    return client;
}

std::filesystem::path sampleClip(int framesPerSecond) {
    static TemporaryDirectory folder{"tintwell-video-editor"};
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    const auto path = folder.path() / ("clip" + std::to_string(framesPerSecond) + ".mp4");
    if (std::filesystem::exists(path)) return path;
    ClipSpec recipe;
    recipe.frameDuration = MediaTime::make(1, framesPerSecond);
    recipe.frameCount = framesPerSecond;
    if (!writeClip(path, recipe)) throw std::runtime_error("could not write the sample clip");
    return path;
}

} // namespace tw::test
