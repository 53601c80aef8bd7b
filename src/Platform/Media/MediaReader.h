#pragma once

#include "Platform/Foundation/MediaTimeRange.h"
#include "Platform/Media/AffineTransform.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/AudioSampleBuffer.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaPixelBuffer.h"
#include "Platform/Media/MediaSample.h"

#include <expected>
#include <memory>
#include <optional>

namespace tw {

enum class MediaReaderStatus { unknown, reading, completed, failed, cancelled };

struct DecodedVideoFrame {
    MediaPixelBuffer pixels;
    MediaTime presentationTime;
    MediaTime duration;
};

struct VideoOutputSettings {
    MediaPixelFormat pixelFormat = MediaPixelFormat::bgra8;
    // 0 keeps the coded size.
    int width = 0;
    int height = 0;
    // Frames upright, as the track's matrix shows them (orientedPixelBuffer);
    // the width and height are then those of the upright frame. A matrix that
    // does not move whole pixels leaves the frames as coded.
    bool appliesPreferredTrackTransform = false;
    // An 8-bit 4:2:0 picture shrunk to nv12 or yuv420p by a whole factor each
    // way (1920 × 1080 to 640 × 360) averages each block of pixels rather than
    // going through the scaler's bicubic filter: a small part of the cost, and
    // softer, which suits frames that are analysed rather than looked at. Any
    // other size or format goes through the scaler all the same.
    bool shrinksByAveraging = false;
    // At most this many decoder threads, 0 for the decoder's own count (one
    // per allowed CPU, each frame thread holding frames of its own): a reader
    // feeding an encoder far slower than it needs only a few.
    int decoderThreads = 0;
    // At most this many conversion lanes, 0 for the reader's own count (up to
    // three, fewer for large frames). Each lane holds frames of its own; a
    // plain copy into the asked format needs only one to keep ahead of an encoder.
    int conversionLanes = 0;
};

struct AudioOutputSettings {
    AudioSampleFormat format = AudioSampleFormat::float32;
    int sampleRate = 0;    // 0 keeps the track's
    int channelCount = 0;  // 0 keeps the track's
};

class MediaReader;
class MediaReaderVideoCompositionOutput;
struct VideoComposition;

// One stream of samples out of a reader. Each output reads the file on its
// own, so different outputs may be drained from different threads.
class MediaReaderOutput {
public:
    virtual ~MediaReaderOutput() = default;
    int trackID() const { return trackID_; }

    struct Shared;  // the reader's status, shared with its outputs

protected:
    MediaReaderOutput(std::shared_ptr<Shared> shared, int trackID) : shared_(std::move(shared)), trackID_(trackID) {}
    bool isReading() const;
    void fail(MediaError e);
    void drained();

    std::shared_ptr<Shared> shared_;
    int trackID_;
    bool ended_ = false;
    friend class MediaReader;
    virtual std::optional<MediaError> start(const std::filesystem::path& file, const MediaTimeRange& range) = 0;
};

class MediaReaderVideoOutput final : public MediaReaderOutput {
public:
    MediaReaderVideoOutput(std::shared_ptr<Shared> shared, int trackID, VideoOutputSettings settings,
                           AffineTransform preferredTransform = AffineTransform::identity());
    ~MediaReaderVideoOutput() override;
    // Frames in presentation order; none once drained, failed or cancelled.
    std::optional<DecodedVideoFrame> copyNextFrame();
    // A spent frame's planes back for a later frame of the same shape; callable
    // from any thread.
    void recycle(MediaPixelBuffer&& frame);

private:
    std::optional<MediaError> start(const std::filesystem::path& file, const MediaTimeRange& range) override;
    struct State;
    std::unique_ptr<State> state_;
};

class MediaReaderAudioOutput final : public MediaReaderOutput {
public:
    MediaReaderAudioOutput(std::shared_ptr<Shared> shared, int trackID, AudioOutputSettings settings);
    ~MediaReaderAudioOutput() override;
    std::optional<AudioSampleBuffer> copyNextBuffer();

private:
    std::optional<MediaError> start(const std::filesystem::path& file, const MediaTimeRange& range) override;
    struct State;
    std::unique_ptr<State> state_;
};

// The track's samples as stored, with their timing (audio, timecode, ...).
class MediaReaderPassThroughOutput final : public MediaReaderOutput {
public:
    MediaReaderPassThroughOutput(std::shared_ptr<Shared> shared, int trackID, FormatDescription format);
    ~MediaReaderPassThroughOutput() override;
    std::optional<MediaSample> copyNextSample();

private:
    std::optional<MediaError> start(const std::filesystem::path& file, const MediaTimeRange& range) override;
    struct State;
    std::unique_ptr<State> state_;
};

// Reads the tracks of an asset through outputs. The status stays `reading`
// until every output has been drained; a read or decode error turns it into
// `failed` with the error, and outputs then give nothing more.
//
// A time range starts reading at the keyframe before its start and drops what
// ends before it, so the first frame is the one that shows at the start.
class MediaReader {
public:
    static std::expected<std::unique_ptr<MediaReader>, MediaError> make(const Asset& asset);
    ~MediaReader();

    // Before startReading(); times on the tracks' timeline.
    void setTimeRange(const MediaTimeRange& range);
    std::expected<std::shared_ptr<MediaReaderVideoOutput>, MediaError> addVideoOutput(int trackID,
                                                                                      const VideoOutputSettings& settings);
    std::expected<std::shared_ptr<MediaReaderAudioOutput>, MediaError> addAudioOutput(int trackID,
                                                                                      const AudioOutputSettings& settings);
    std::expected<std::shared_ptr<MediaReaderPassThroughOutput>, MediaError> addPassThroughOutput(int trackID);
    // Frames drawn through a composition (see MediaReaderVideoCompositionOutput);
    // `pixelFormat` absent delivers the compositor's render format.
    std::expected<std::shared_ptr<MediaReaderVideoCompositionOutput>, MediaError> addVideoCompositionOutput(
        const VideoComposition& composition, std::optional<MediaPixelFormat> pixelFormat = std::nullopt);

    bool startReading();
    void cancelReading();
    MediaReaderStatus status() const;
    std::optional<MediaError> error() const;

private:
    MediaReader(Asset asset);
    std::expected<void, MediaError> checkAdd(int trackID, MediaType type) const;

    Asset asset_;
    MediaTimeRange timeRange_;
    std::vector<std::shared_ptr<MediaReaderOutput>> outputs_;
    std::shared_ptr<MediaReaderOutput::Shared> shared_;
};

} // namespace tw
