#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoReducerState.h"

#include "Rendering/Masks/BrushRasterCache.h"

#include <tuple>

namespace tw {

VideoReducerState::SharedAsset VideoReducerState::openAsset(const std::filesystem::path& clipURL) {
    auto asset = Asset::open(clipURL);
    if (!asset) return nullptr;
    return std::make_shared<const Asset>(std::move(*asset));
}

std::shared_ptr<const VideoComposition> VideoReducerState::compositionOf(const SharedItem& item) {
    if (!item) return nullptr;
    auto composition = item->videoComposition();
    if (!composition) return nullptr;
    return std::make_shared<const VideoComposition>(std::move(*composition));
}

VideoReducerState::VideoReducerState(std::filesystem::path clipURL, ProjectData project,
                                     VideoPlayerEnvironment playerEnvironment, LutLoader& loader,
                                     UserDefaults& userDefaults)
    : panelStateStorage_{PanelReducerState(loader, nullptr, nullptr, nullptr, project)},
      didShowSavePresetPrompt(
          UserDefault<bool>::stored(userDefaults, std::string(kDidShowSavePresetPromptKey), false)),
      exportsStartedCount(UserDefault<int>::stored(userDefaults, std::string(kExportsStartedCountKey), 0)),
      environment(std::move(playerEnvironment)), lutLoader(&loader), defaults(&userDefaults) {
    urlStorage_.value = std::move(clipURL);
    assetStorage_.value = openAsset(urlStorage_.value);
    auto [newItem, output] = makeItem();
    itemStorage_.value = newItem;
    videoOutput = output;
    filteredPlayerStorage_.value = environment.makePlayer(newItem);
    filteredPlayerStorage_.value->pause();
    replaceFrameObserver();
    chaseSeeker = ChaseSeeker::make(filteredPlayerStorage_.value, environment.postToMain);
    panelStateStorage_.value =
        PanelReducerState(loader, assetStorage_.value, newItem, compositionOf(newItem), std::move(project));
}

PanelReducerState VideoReducerState::unloadedPanel() {
    return PanelReducerState(LutLoader::shared(), nullptr, nullptr, nullptr, ProjectData::make(ProjectType::video({})));
}

std::optional<MediaTimeRange> VideoReducerState::playableRange() const {
    const PanelReducerState& panel = panelState();
    const MediaTime duration = panel.videoFileDuration();
    if (!duration.isNumeric()) return std::nullopt;
    if (const auto& trim = panel.trim()) return MediaTimeRange::fromStartEnd(trim->start, trim->end);
    return MediaTimeRange::make(MediaTime::zero, duration);
}

void VideoReducerState::haltPreview() {
    filteredPlayer()->pause();
    pauseDisplayLink();
}

void VideoReducerState::resumePreview() {
    if (playerFrameObserver) playerFrameObserver->resume();
    filteredPlayer()->play();
}

void VideoReducerState::pauseDisplayLink() {
    if (playerFrameObserver) playerFrameObserver->setPaused(true);
}

std::pair<VideoReducerState::SharedItem, std::shared_ptr<PlayerItemVideoOutput>> VideoReducerState::makeItem() const {
    if (!assetStorage_.value) return {nullptr, nullptr};
    auto newItem = std::make_shared<PlayerItem>(*assetStorage_.value);
    auto output = std::make_shared<PlayerItemVideoOutput>(VideoOutputSettings{.pixelFormat = MediaPixelFormat::bgra8});
    newItem->add(output);
    return {newItem, output};
}

void VideoReducerState::replaceFrameObserver() {
    if (playerFrameObserver) playerFrameObserver->stopDisplayLink();
    playerFrameObserver =
        std::make_shared<PlayerFrameObserver>(filteredPlayerStorage_.value, videoOutput, environment.makeDisplayLink);
}

void VideoReducerState::releaseRenderResources() {
    lutLoader->intensity = 100.0;
    BrushRasterCache::shared().removeAll();
    lutLoader->purgeContext();
}

std::optional<BatchStripState> VideoReducerState::batchStrip() const {
    const auto& session = batchSession();
    if (!session) return std::nullopt;
    return session->makeStripState();
}

namespace {

// Observers treat every session write as news; the test store still needs to
// tell one session from another.
bool sameSession(const std::optional<BatchSession>& a, const std::optional<BatchSession>& b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    return a->projects.elements() == b->projects.elements() && a->currentID == b->currentID &&
           a->syncLook == b->syncLook && a->histories == b->histories && a->coverID == b->coverID &&
           a->ownLookIDs == b->ownLookIDs;
}

} // namespace

bool operator==(const VideoReducerState& a, const VideoReducerState& b) {
    auto fields = [](const VideoReducerState& s) {
        return std::tie(s.panelStateStorage_, s.alertStorage_, s.exportsAfterPresetSheetStorage_,
                        s.showsSavePresetPromptStorage_, s.urlStorage_, s.assetStorage_, s.itemStorage_,
                        s.videoFormStorage_, s.aspectRatioStorage_, s.playerFrameObserver, s.videoOutput,
                        s.filteredPlayerStorage_, s.shouldPlayStorage_, s.autoplaysStorage_,
                        s.isPlayerFullScreenStorage_, s.videoPositionStorage_, s.videoDurationStorage_,
                        s.chaseSeeker, s.appliedTrim, s.resumesAfterScan, s.stillsReleasedForExport, s.isLoadingStorage_,
                        s.batchSwitchFailuresStorage_, s.batchExportStillStorage_, s.isLentToBatchExportStorage_,
                        s.isRenderingHistogramStorage_, s.pendingHistogramUpdateStorage_,
                        s.availableQualitiesStorage_, s.exportOptionsStorage_, s.exportButtonTappedStorage_);
    };
    auto sameIdentity = [](const std::weak_ptr<PlayerItem>& x, const std::weak_ptr<PlayerItem>& y) {
        return !x.owner_before(y) && !y.owner_before(x);
    };
    return fields(a) == fields(b) && sameSession(a.batchSessionStorage_.value, b.batchSessionStorage_.value) && sameIdentity(a.appliedTrimItem, b.appliedTrimItem) &&
           sameIdentity(a.scanPausedItem, b.scanPausedItem) &&
           a.didShowSavePresetPrompt == b.didShowSavePresetPrompt && a.exportsStartedCount == b.exportsStartedCount;
}

VideoReducerState::VideoReducerState(const VideoReducerState&) = default;
VideoReducerState::VideoReducerState(VideoReducerState&&) noexcept = default;
VideoReducerState& VideoReducerState::operator=(const VideoReducerState&) = default;
VideoReducerState& VideoReducerState::operator=(VideoReducerState&&) noexcept = default;
VideoReducerState::~VideoReducerState() = default;

} // namespace tw
