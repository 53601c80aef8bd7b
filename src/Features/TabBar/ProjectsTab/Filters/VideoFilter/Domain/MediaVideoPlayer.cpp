#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoPlayer.h"

#include "Platform/Media/MediaPlayer.h"

namespace tw {

namespace {

class MediaVideoPlayer final : public VideoPlayer {
public:
    MediaVideoPlayer(std::shared_ptr<Clock> clock, std::shared_ptr<AudioSink> sound)
        : player_(std::move(clock), std::move(sound)) {}

    std::shared_ptr<PlayerItem> currentItem() const override { return player_.currentItem(); }
    void replaceCurrentItem(std::shared_ptr<PlayerItem> item) override { player_.replaceCurrentItem(std::move(item)); }
    void play() override { player_.play(); }
    void pause() override { player_.pause(); }
    float rate() const override { return player_.rate(); }
    MediaTime currentTime() const override { return player_.currentTime(); }
    void seek(const MediaTime& time, const MediaTime& before, const MediaTime& after,
              SeekCompletion completion) override {
        player_.seek(time, before, after, std::move(completion));
    }
    ObserverID addEndObserver(EndObserver observer) override { return player_.addEndObserver(std::move(observer)); }
    ObserverID addFailureObserver(FailureObserver observer) override {
        return player_.addFailureObserver(
            [observer = std::move(observer)](const std::shared_ptr<PlayerItem>& item, const MediaError&) {
                observer(item);
            });
    }
    void removeObserver(ObserverID id) override { player_.removeObserver(id); }

private:
    MediaPlayer player_;
};

} // namespace

std::shared_ptr<VideoPlayer> makeMediaVideoPlayer(std::shared_ptr<PlayerItem> item, std::shared_ptr<Clock> clock,
                                                  std::shared_ptr<AudioSink> sound) {
    auto player = std::make_shared<MediaVideoPlayer>(std::move(clock), std::move(sound));
    if (item) player->replaceCurrentItem(std::move(item));
    player->pause();
    return player;
}

} // namespace tw
