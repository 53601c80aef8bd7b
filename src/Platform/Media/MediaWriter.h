#pragma once

#include "Platform/Foundation/FileWrites.h"
#include "Platform/Foundation/MediaTime.h"
#include "Platform/Media/AudioSampleBuffer.h"
#include "Platform/Media/FormatDescription.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaPixelBuffer.h"
#include "Platform/Media/MediaSample.h"
#include "Platform/Media/MetadataItem.h"
#include "Platform/Media/VideoEncoderSettings.h"

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace tw {

enum class MediaFileType { quickTimeMovie, mpeg4 };

enum class MediaWriterStatus { unknown, writing, completed, failed, cancelled };

class MediaWriter;

// An input of a writer. Appends may come from any thread, one thread per
// input at a time; a failed append puts the writer into `failed`.
class MediaWriterInput {
public:
    virtual ~MediaWriterInput() = default;
    // No more samples; flushes the encoder.
    virtual void markAsFinished() = 0;
    bool isFinished() const;

    // Opaque; inputs are made by their writer.
    struct Shared;
    explicit MediaWriterInput(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

protected:
    std::shared_ptr<Shared> shared_;
};

class MediaWriterVideoInput final : public MediaWriterInput {
public:
    using MediaWriterInput::MediaWriterInput;
    // Converted to the encoder's format and size as needed. Times must increase.
    bool append(const MediaPixelBuffer& pixels, const MediaTime& presentationTime);
    void markAsFinished() override;
};

class MediaWriterAudioInput final : public MediaWriterInput {
public:
    using MediaWriterInput::MediaWriterInput;
    // Resampled to the encoder's rate and layout; encoded as AAC.
    bool append(const AudioSampleBuffer& samples);
    void markAsFinished() override;
};

// Samples copied into the movie as they are (audio, timecode).
class MediaWriterPassThroughInput final : public MediaWriterInput {
public:
    using MediaWriterInput::MediaWriterInput;
    bool append(const MediaSample& sample);
    void markAsFinished() override;
};

// Writes one movie file. Inputs are added before startWriting(); the output
// timeline starts at the session's source time.
//
// Timecode: the movie's 'tmcd' track is made from the first timecode sample (a
// QuickTime timecode track holds one sample that counts from the first frame);
// it needs a video input and refers to it.
class MediaWriter {
public:
    // The file type follows the extension (".mp4"/".m4v" MPEG-4, else QuickTime)
    // unless given. The movie's bytes reach the file through `writes`.
    static std::expected<std::unique_ptr<MediaWriter>, MediaError> make(const std::filesystem::path& file,
                                                                        std::optional<MediaFileType> type = {},
                                                                        FileWrites writes = FileWrites::system());
    ~MediaWriter();
    MediaWriter(const MediaWriter&) = delete;
    MediaWriter& operator=(const MediaWriter&) = delete;

    void setMetadata(std::vector<MetadataItem> items);
    // Moves the index to the front of the file (fast start).
    void setShouldOptimizeForNetworkUse(bool value);

    std::expected<std::shared_ptr<MediaWriterVideoInput>, MediaError> addVideoInput(const VideoEncoderSettings& settings);
    std::expected<std::shared_ptr<MediaWriterAudioInput>, MediaError> addAudioInput(const AudioEncoderSettings& settings);
    // `format` is the source track's description (audio or timecode).
    std::expected<std::shared_ptr<MediaWriterPassThroughInput>, MediaError> addPassThroughInput(
        const FormatDescription& format);

    bool startWriting();
    void startSession(const MediaTime& sourceTime);
    // Finishes every input, writes the index and closes the file.
    std::expected<void, MediaError> finishWriting();
    // Stops and deletes the partial file.
    void cancelWriting();

    MediaWriterStatus status() const;
    std::optional<MediaError> error() const;
    const std::filesystem::path& outputURL() const;

    struct Impl;

private:
    explicit MediaWriter(std::unique_ptr<Impl> impl);
    std::shared_ptr<Impl> impl_;
};

} // namespace tw
