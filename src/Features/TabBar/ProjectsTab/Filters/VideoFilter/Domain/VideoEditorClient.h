#pragma once

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoSaveTappedEvent.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/ColorHistogram.h"
#include "Persistence/Records/SharedImage.h"
#include "Platform/Foundation/MediaTime.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/MediaPixelBuffer.h"
#include "Platform/Media/VideoComposition.h"
#include "Video/ExportOptions/VideoQuality.h"
#include "Video/ExportOptions/VideoSize.h"
#include "Video/Trim/VideoFrameSnapper.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace tw {

// The engine and system services the video editor's effects reach. A record of
// closures, so tests answer without decoding or probing encoders. Every call
// may block; effects make them off the main thread (the frame histogram is the
// exception: the reducer makes it on each frame).
struct VideoEditorClient {
    using Composition = std::shared_ptr<const VideoComposition>;

    // None when the duration cannot be read.
    std::function<std::optional<MediaTime>(const Asset&)> loadDuration;
    std::function<std::shared_ptr<const VideoFrameSnapper>(const Asset&, const MediaTime&)> makeSnapper;
    // The standard export's qualities for the clip; empty without a video track.
    std::function<std::vector<VideoQuality>(const Asset&)> availableQualities;
    // The qualities for a cropped output size.
    std::function<std::vector<VideoQuality>(VideoSize)> qualitiesForSize;
    // The first video track's natural size with its transform applied (sides
    // may be negative); none without a track.
    std::function<std::optional<VideoSize>(const Asset&)> videoDisplaySize;
    std::function<std::optional<ColorHistogram>(const MediaPixelBuffer&)> frameHistogram;
    // The histogram of the still at a time, through the composition when given.
    std::function<std::optional<ColorHistogram>(const Asset&, Composition, const MediaTime&)> stillHistogram;
    // A graded still of at most 720 x 720 for the project's preview.
    std::function<SharedImage(const Asset&, const MediaTime&, Composition)> captureFrame;
    // Asks for add-only photo-library access; true when authorised or limited.
    std::function<bool()> requestAddAuthorization;
    // Forgets the probed export capabilities.
    std::function<void()> resetCapabilityCache;
    std::function<void(const VideoSaveTappedEvent&)> reportSaveTapped;
    // Calls `onReset` whenever the system's media services restart; returns
    // what ends the observation.
    std::function<std::function<void()>(std::function<void()> onReset)> observeMediaServicesReset;

    static VideoEditorClient live();
};

// The `videoEditorClient` dependency. No test value: a test says which media it means.
struct VideoEditorClientKey {
    using Value = VideoEditorClient;
    static constexpr std::string_view name = "videoEditorClient";
    static Value liveValue() { return VideoEditorClient::live(); }
};

} // namespace tw
