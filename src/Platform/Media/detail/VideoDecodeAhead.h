#pragma once

#include "Platform/Media/AffineTransform.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/detail/PixelConversion.h"
#include "Platform/Media/detail/PlaybackShared.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

namespace tw::media_detail {

// Decodes one video track ahead of the player's clock on its own thread,
// into the item's frame buffer, until the buffer is full. While playing on
// from where it landed, the frames' conversions and compositions run on a few
// ordered lanes beside the decoding, as a reader's do, and a frame whose time
// the playing clock has passed before its lane reaches it is dropped, so a
// picture slower to draw than the clip's rate skips frames instead of falling
// behind the clock. A seek passes by the frames before the one it lands on
// without converting or composing them, and its frames are never dropped. A request starts a
// new generation at a seek target; with looping on, it carries on from the
// start of the range into the next pass, so a loop shows no gap. Frames that
// no composition draws are stood up by the track's preferred transform, as a
// player shows them; a composition takes the track as stored.
class VideoDecodeAhead {
public:
    struct Request {
        std::uint64_t generation = 0;
        std::int64_t pass = 0;
        MediaTime target = MediaTime::zero;
        MediaTime toleranceBefore = MediaTime::zero;
        MediaTime toleranceAfter = MediaTime::zero;
    };
    // The first frame of a request: its start, and whether it was taken for
    // starting within the tolerances (rather than for showing at the target).
    using LandedHandler = std::function<void(std::uint64_t generation, MediaTime frameStart, bool withinTolerance)>;
    // The decoding of a request stopped at damaged or missing data. The frames
    // decoded before it are in the buffer first; `shownUntil` is the end of
    // the last of them (invalid when none came), where playback must stop.
    using FailedHandler = std::function<void(std::uint64_t generation, MediaError error, MediaTime shownUntil)>;

    // `trackEnd` is where the track's index says its frames end: a stream that
    // runs out of data before it was cut short, which is a failure, not an end.
    VideoDecodeAhead(std::filesystem::path file, int trackID, AffineTransform preferredTransform, MediaTime trackEnd,
                     std::shared_ptr<PlaybackShared> shared, LandedHandler landed, FailedHandler failed);
    ~VideoDecodeAhead();
    VideoDecodeAhead(const VideoDecodeAhead&) = delete;
    VideoDecodeAhead& operator=(const VideoDecodeAhead&) = delete;

    // Call with the shared lock held, after setting the generation and pass.
    void requestLocked(const Request& request);

private:
    void run(std::stop_token stop);
    void decode(const Request& request, std::stop_token stop);
    bool abandoned(const Request& request, const std::stop_token& stop) const;  // shared lock held
    struct Decoded;
    struct Converted;
    struct Prepared;
    // True when a frame of playing on ends before the clock's time now, or
    // belongs to a pass or request the clock has left: the picture has moved
    // past it, and drawing it would only hold back the frames after it (a
    // decoder slower than the clock falls ever further behind). Paused,
    // nothing is late.
    bool late(const Decoded& decoded) const;
    // One decoded frame as the outputs want it, through the item's
    // composition when it has one; nothing when it is late (on a lane).
    // `sources` holds the compositor's spent source frames for the next ones.
    Prepared prepared(Decoded decoded, const VideoOutputSettings& settings, SwsPtr& scaler,
                      MediaFramePool& sources) const;
    // One decoded frame as the outputs want it, or, when the item has a
    // composition, in the format its compositor reads (a frame of `sources`).
    Converted converted(Decoded decoded, const VideoOutputSettings& settings, SwsPtr& scaler,
                        MediaFramePool& sources) const;
    // The converted frame through the composition it was converted for, if
    // any; the compositor's spent source goes to `sources` when there is one.
    std::expected<MediaPixelBuffer, MediaError> composed(Converted converted, const VideoOutputSettings& settings,
                                                         MediaFramePool* sources) const;
    // Waits for room in the buffer; a wait long enough to mean a pause frees
    // `spent`'s idle frames.
    bool push(BufferedFrame frame, const Request& request, const std::stop_token& stop,
              MediaFramePool* spent = nullptr);
    // Lands a request on the last landing's source when that is the frame it
    // would decode to: a new composition over the paused picture (a grade, a
    // compare) is drawn at once instead of after decoding from the keyframe.
    // Answers the time of the frame landed on.
    std::optional<MediaTime> landAgain(const Request& request, const VideoOutputSettings& settings,
                                       const std::stop_token& stop);

    std::filesystem::path file_;
    int trackID_;
    AffineTransform preferredTransform_;
    MediaTime trackEnd_;
    std::shared_ptr<PlaybackShared> shared_;
    LandedHandler landed_;
    FailedHandler failed_;
    std::optional<Request> pending_;  // under the shared lock
    // The source of the frame the last seek landed on, as its compositor read
    // it (decoding thread only).
    struct Landing;
    std::unique_ptr<Landing> lastLanding_;
    std::jthread thread_;
};

} // namespace tw::media_detail
