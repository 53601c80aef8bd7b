#pragma once

#include "Features/TabBar/ProjectsTab/ExportOptions/Domain/ExportOptionState.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/ChaseSeeker.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/PlayerFrameObserver.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoAlert.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoForm.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoPlayerEnvironment.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoReducerAction.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchSession.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"
#include "Persistence/FileSystem/UserDefault.h"
#include "Platform/Architecture/Effect.h"
#include "Platform/Architecture/ObservableState.h"
#include "Platform/Architecture/PresentationState.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Media/VideoComposition.h"
#include "Video/ExportOptions/VideoQuality.h"
#include "Video/Trim/TrimRange.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace tw {

inline constexpr std::string_view kDidShowSavePresetPromptKey = "didShowSavePresetPrompt";
inline constexpr std::string_view kExportsStartedCountKey = "exportsStartedCount";

// The video editor's state (VideoReducer::State): the clip, its player objects,
// the embedded grading panel and what the editor screen shows. The player
// objects are shared references that nobody observes; tracked fields holding
// them compare by identity.
struct VideoReducerState {
    using SharedAsset = std::shared_ptr<const Asset>;
    using SharedItem = std::shared_ptr<PlayerItem>;
    using SharedPlayer = std::shared_ptr<VideoPlayer>;
    using Alert = PresentationState<VideoAlert>;
    using ExportOptions = PresentationState<ExportOptionState>;
    using Qualities = std::vector<VideoQuality>;

    // Opens the clip paused; a file that cannot be opened leaves the player
    // without an item, which the first appearance reports through a rebuild.
    // The loader and the defaults must outlive the state.
    VideoReducerState(std::filesystem::path url, ProjectData project,
                      VideoPlayerEnvironment environment = VideoPlayerEnvironment::live(),
                      LutLoader& lutLoader = LutLoader::shared(), UserDefaults& defaults = UserDefaults::standard());
    // Defined in the source file: copying, moving and destroying the state
    // are compiled once there, not again in every file that holds one.
    VideoReducerState(const VideoReducerState&);
    VideoReducerState(VideoReducerState&&) noexcept;
    VideoReducerState& operator=(const VideoReducerState&);
    VideoReducerState& operator=(VideoReducerState&&) noexcept;
    ~VideoReducerState();

    // Every constructor sets the panel; this only names a value for the declaration.
    static PanelReducerState unloadedPanel();

    TW_TRACKED(PanelReducerState, panelState, unloadedPanel());
    TW_TRACKED(Alert, alert);
    UserDefault<bool> didShowSavePresetPrompt;
    UserDefault<int> exportsStartedCount;
    TW_TRACKED(bool, exportsAfterPresetSheet, false);
    TW_TRACKED(bool, showsSavePresetPrompt, false);
    TW_TRACKED(std::filesystem::path, url);
    TW_TRACKED(SharedAsset, asset);
    TW_TRACKED(SharedItem, item);
    TW_TRACKED(VideoForm, videoForm, VideoForm::vertical);
    TW_TRACKED(double, aspectRatio, 1.0);
    std::shared_ptr<PlayerFrameObserver> playerFrameObserver;
    std::shared_ptr<PlayerItemVideoOutput> videoOutput;
    TW_TRACKED(SharedPlayer, filteredPlayer);
    TW_TRACKED(bool, shouldPlay, false);
    TW_TRACKED(bool, autoplays, true);
    TW_TRACKED(bool, isPlayerFullScreen, false);
    TW_TRACKED(double, videoPosition, 0);
    TW_TRACKED(double, videoDuration, 0);
    std::shared_ptr<ChaseSeeker> chaseSeeker;
    std::optional<TrimRange> appliedTrim;
    // Identities held weakly: a new item at a freed item's address is another item.
    std::weak_ptr<PlayerItem> appliedTrimItem;
    std::weak_ptr<PlayerItem> scanPausedItem;
    bool resumesAfterScan = false;
    // The stills went with the player when the export screen came up; the
    // panel makes them again on its return.
    bool stillsReleasedForExport = false;
    TW_TRACKED(bool, isLoading, true);
    // A session has no equality: every assignment notifies.
    TW_TRACKED_BY(NeverEqual, std::optional<BatchSession>, batchSession);
    TW_TRACKED(int, batchSwitchFailures, 0);
    TW_TRACKED(SharedImage, batchExportStill);
    TW_TRACKED(bool, isLentToBatchExport, false);
    TW_TRACKED(bool, isRenderingHistogram, false);
    TW_TRACKED(bool, pendingHistogramUpdate, false);
    TW_TRACKED(Qualities, availableQualities);
    TW_TRACKED(ExportOptions, exportOptions);
    TW_TRACKED(bool, exportButtonTapped, false);
    VideoPlayerEnvironment environment;
    LutLoader* lutLoader = nullptr;
    UserDefaults* defaults = nullptr;

    // The strip for the session; none without one. Reading it observes `batchSession`.
    std::optional<BatchStripState> batchStrip() const;

    // Re-targets the editor to another clip of the batch without leaving the
    // screen: new media on the same player, the panel rebuilt for `project`
    // with its parked history and the user's selection, the per-clip flags and
    // the shared render caches reset. The effect stops the old clip's
    // observations, then starts the new clip's. The caller has checked that
    // `project` is a video whose file exists.
    Effect<VideoReducerAction> loadClip(std::filesystem::path clipURL, const ProjectData& project);

    // ---- player helpers for the reducer ----

    // The range playback may cover: the trim, else the whole clip; none until
    // the clip's length is known.
    std::optional<MediaTimeRange> playableRange() const;
    // Pauses the player and the frame delivery; `shouldPlay` is left alone.
    void haltPreview();
    // Makes the display link when needed, unpauses it and plays.
    void resumePreview();
    // Pauses delivery only.
    void pauseDisplayLink();
    // None when the file cannot be opened.
    static SharedAsset openAsset(const std::filesystem::path& clipURL);
    // The item's present composition; none without an item or a composition.
    static std::shared_ptr<const VideoComposition> compositionOf(const SharedItem& item);
    // A new item and output on `asset`, the output attached; none without an asset.
    std::pair<SharedItem, std::shared_ptr<PlayerItemVideoOutput>> makeItem() const;
    // Replaces the frame observer with one on the current player and `videoOutput`.
    void replaceFrameObserver();
    // Lets go of the shared render resources (intensity back to 100, mask bitmaps, GPU context).
    void releaseRenderResources();

    friend bool operator==(const VideoReducerState& a, const VideoReducerState& b);

    TW_OBSERVABLE_STATE();
};

} // namespace tw
