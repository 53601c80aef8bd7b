#pragma once

#include "Platform/Foundation/MediaTime.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaGeometry.h"
#include "Platform/Media/MediaPixelBuffer.h"

#include <expected>
#include <memory>
#include <stop_token>

namespace tw {

struct GeneratedImage {
    MediaPixelBuffer image;
    MediaTime actualTime;
};

// Single frames of an asset's first video track.
class ImageGenerator {
public:
    explicit ImageGenerator(Asset asset) : asset_(std::move(asset)) {}

    // Any frame starting within [time - before, time + after] will do; the
    // cheapest is taken (the keyframe reading starts at, when it is inside).
    // Zero tolerances ask for the frame that shows at the time exactly.
    MediaTime requestedTimeToleranceBefore = MediaTime::positiveInfinity;
    MediaTime requestedTimeToleranceAfter = MediaTime::positiveInfinity;
    // Fit inside this box, keeping the aspect; zero sides are no limit.
    MediaSize maximumSize;
    // Rotate / flip by the track's matrix, so the picture stands as shown.
    bool appliesPreferredTrackTransform = false;
    // bgra8, rgba16 or rgbaHalf.
    MediaPixelFormat pixelFormat = MediaPixelFormat::bgra8;

    std::expected<GeneratedImage, MediaError> copyImage(const MediaTime& time) const;

private:
    Asset asset_;
};

// Frames of an asset's first video track for times that move forward, from one
// decoder kept open between them: a filmstrip taken left to right opens the
// file once and, between frames less than a couple of seconds apart, decodes
// on instead of seeking. A time behind the last frame read seeks back. The
// settings are ImageGenerator's. One thread at a time.
class SequentialImageGenerator {
public:
    explicit SequentialImageGenerator(Asset asset);
    ~SequentialImageGenerator();
    SequentialImageGenerator(const SequentialImageGenerator&) = delete;
    SequentialImageGenerator& operator=(const SequentialImageGenerator&) = delete;

    MediaTime requestedTimeToleranceBefore = MediaTime::positiveInfinity;
    MediaTime requestedTimeToleranceAfter = MediaTime::positiveInfinity;
    MediaSize maximumSize;
    bool appliesPreferredTrackTransform = false;
    // Any format, the compositors' Y'CbCr source formats too (frames for a
    // composition, converted once at the size it needs).
    MediaPixelFormat pixelFormat = MediaPixelFormat::bgra8;
    // Decodes on one thread, holding no picture per frame thread: the decoder
    // keeps only what the stream refers back to, at some speed. That is still
    // the stream's whole reference set (six pictures with their motion data,
    // near 190 MB, for a 4K 10-bit HEVC clip; about 50 MB for 4K 8-bit H.264).
    bool decodesWithLittleMemory = false;
    // Leaves undecoded the pictures no other picture refers to (most B frames
    // of a camera's or an encoder's long-GOP stream) while the tolerances
    // leave a decoded one to take: a strip then decodes about half the
    // frames. The first time a window holds none, the frame is found again
    // with every picture decoded, and every picture is decoded from then on.
    bool skipsUnreferencedPictures = false;
    // Once a stop is asked, copyImage gives up before the next picture is
    // decoded (a cancelled error), not after the frame it is looking for.
    std::stop_token stop;

    std::expected<GeneratedImage, MediaError> copyImage(const MediaTime& time);
    // How many times the file was opened, a seek was made and a picture decoded, for tests.
    int openings() const { return openings_; }
    int seeks() const { return seeks_; }
    int decodedPictures() const { return decodedPictures_; }

private:
    struct Reading;
    Asset asset_;
    std::unique_ptr<Reading> reading_;
    int openings_ = 0;
    int seeks_ = 0;
    int decodedPictures_ = 0;
};

} // namespace tw
