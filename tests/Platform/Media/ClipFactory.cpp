/*
 * Builds synthetic video clips for tests and reads back what their decoded frames show. A recipe
 * goes through writeClip, which sets up the writer's inputs, appends timecode and sound if asked
 * for, then draws and appends one frame after another. The drawing half and the reading half share
 * block count, block height and grey levels, so a change to the pattern must be matched in the
 * reader. Frames are computed from size and index alone, so the same recipe always draws the same
 * pictures.
 */
#include "ClipFactory.h"

#include "Platform/Media/MediaPixelConversion.h"
#include "Platform/Media/MediaWriter.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace tw::test {

namespace {

// Eight blocks hold indexes 0 to 255. Higher bits are dropped, so frame 256 draws the same blocks
// as frame 0 and reads back as 0.
constexpr int kBits = 8;
// Both levels lie well outside the 91 to 160 band that readFrameIndex rejects, which leaves room
// for coding loss.
constexpr std::uint8_t kDark = 16;
constexpr std::uint8_t kLight = 235;

// Clips the rectangle to the frame, so callers may pass one that hangs over an edge. Assumes four
// bytes per pixel and makes each pixel it touches opaque.
void fillRect(MediaPixelBuffer& frame, int x0, int y0, int w, int h, std::uint8_t value) {
    for (int y = std::max(y0, 0); y < std::min(y0 + h, frame.height); ++y) {
        std::uint8_t* row = frame.row(0, y);
        for (int x = std::max(x0, 0); x < std::min(x0 + w, frame.width); ++x) {
            row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = value;
            row[x * 4 + 3] = 255;
        }
    }
}

// Shared by patternFrame and readFrameIndex so that the sampled row falls inside the blocks: a
// height of 48 gives blocks 8 high, sampled at row 4. Below a height of 24 the floor of 4 applies.
int blockHeight(int height) { return std::max(4, height / 6); }

FormatDescription timecodeFormat(const ClipSpec& recipe) {
    FormatDescription format;
    format.mediaType = MediaType::timecode;
    format.mediaSubType = "tmcd";
    TimecodeFormat tc;
    tc.flags = TimecodeFormat::twentyFourHourMax | (recipe.dropFrameTimecode ? TimecodeFormat::dropFrame : 0);
    tc.timescale = recipe.frameDuration.timescale;
    tc.frameDuration = static_cast<std::int32_t>(recipe.frameDuration.value);
    // Rounded to the nominal whole rate: a frame duration of 1001/30000 is about 29.97 frames a
    // second and gives 30.
    tc.framesPerSecond = static_cast<int>(std::lround(1.0 / recipe.frameDuration.seconds()));
    format.timecode = tc;
    return format;
}

// One sample spans the whole clip and holds only the starting frame number, as four bytes with the
// most significant first.
MediaSample timecodeSample(const ClipSpec& recipe, std::int32_t counter) {
    MediaSample sample;
    sample.presentationTime = recipe.firstFrameTime;
    sample.duration = recipe.frameDuration * recipe.frameCount;
    const auto value = static_cast<std::uint32_t>(counter);
    sample.data = {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                   static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    return sample;
}

bool appendSine(MediaWriterAudioInput& input, const ClipSpec& recipe) {
    constexpr int rate = 48000;
    // Sound is cut to the length of the video: 10 frames of 1/30 s make 16000 sample frames, sent
    // as 15 buffers of 1024 and a last one of 640.
    const auto total = static_cast<int>(std::lround(recipe.frameDuration.seconds() * recipe.frameCount * rate));
    for (int start = 0; start < total; start += 1024) {
        AudioSampleBuffer buffer;
        buffer.presentationTime = recipe.firstFrameTime + MediaTime::make(start, rate);
        buffer.sampleRate = rate;
        buffer.channelCount = 2;
        const int count = std::min(1024, total - start);
        std::vector<float> samples(static_cast<std::size_t>(count) * 2);
        for (int i = 0; i < count; ++i) {
            // The phase comes from the position in the whole clip, not in the buffer, so the wave
            // runs on without a click where buffers meet.
            const float v = 0.25f * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * (start + i) / rate));
            samples[static_cast<std::size_t>(i) * 2] = samples[static_cast<std::size_t>(i) * 2 + 1] = v;
        }
        buffer.data.resize(samples.size() * sizeof(float));
        std::memcpy(buffer.data.data(), samples.data(), buffer.data.size());
        if (!input.append(buffer)) return false;
    }
    return true;
}

// Keeps the writer's own error when it has one; the generic one covers a call that failed without
// recording a reason.
MediaError failure(const MediaWriter& writer) {
    return writer.error().value_or(MediaError{MediaErrorCode::writeFailed, writer.outputURL(), "append failed"});
}

} // namespace

MediaPixelBuffer patternFrame(int width, int height, int index) {
    MediaPixelBuffer frame = MediaPixelBuffer::make(MediaPixelFormat::bgra8, width, height);
    // The ground of 96 falls in the band readFrameIndex rejects, so a sample that misses the
    // blocks gives -1 rather than a wrong bit.
    fillRect(frame, 0, 0, width, height, 96);
    // Columns left over when the width is not a multiple of 8 stay background grey at the right
    // edge.
    const int blockW = width / kBits;
    for (int bit = 0; bit < kBits; ++bit)
        fillRect(frame, bit * blockW, 0, blockW, blockHeight(height), ((index >> bit) & 1) ? kLight : kDark);
    const int side = std::max(4, height / 6);
    // Wrapping at this distance keeps the whole square in the picture. At 64x48 the side is 8 and
    // the travel 56, so frame 27 draws at x 54 and frame 28 starts again at 0.
    const int travel = std::max(1, width - side);
    fillRect(frame, (index * 2) % travel, height / 2, side, side, 255);
    return frame;
}

MediaPixelBuffer noiseFrame(int width, int height, int index) {
    MediaPixelBuffer frame = MediaPixelBuffer::make(MediaPixelFormat::bgra8, width, height);
    // Mixing in the index gives different frames different starting states, while the same index
    // repeats the same noise.
    std::uint32_t state = 2166136261u ^ static_cast<std::uint32_t>(index) * 16777619u;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = frame.row(0, y);
        for (int x = 0; x < width * 4; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            row[x] = x % 4 == 3 ? 255 : static_cast<std::uint8_t>(state >> 24);
        }
    }
    return frame;
}

MediaPixelBuffer shakyFrame(int width, int height, int index) {
    constexpr int kTile = 6;
    const double t = index;
    const double jolt = std::max(2, height / 60);
    // A steady pan of 1.5 px a frame plus two sines of unrelated frequency, so the sway does not
    // settle into a short visible cycle.
    const auto dx = static_cast<int>(std::lround(1.5 * t + jolt * (0.6 * std::sin(2 * std::numbers::pi * 0.31 * t) +
                                                                    0.4 * std::sin(2 * std::numbers::pi * 0.17 * t + 1))));
    const auto dy = static_cast<int>(std::lround(jolt * (0.6 * std::sin(2 * std::numbers::pi * 0.23 * t + 2) +
                                                         0.4 * std::sin(2 * std::numbers::pi * 0.41 * t))));
    MediaPixelBuffer frame = MediaPixelBuffer::make(MediaPixelFormat::bgra8, width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = frame.row(0, y);
        // The offset of 1000 tiles keeps the dividend positive for small negative shifts. Division
        // truncates towards zero, so without it -2 and 2 would both land in tile 0 and make that
        // tile too large.
        const auto tileY = static_cast<std::uint32_t>((y + dy + 1000 * kTile) / kTile);
        for (int x = 0; x < width; ++x) {
            const auto tileX = static_cast<std::uint32_t>((x + dx + 1000 * kTile) / kTile);
            // The shade is a hash of the tile's coordinates, so a tile keeps its grey as it moves
            // across frames, which gives tracking something to follow.
            std::uint32_t h = tileX * 73856093u ^ tileY * 19349663u;
            h ^= h >> 13;
            h *= 0x5bd1e995u;
            h ^= h >> 15;
            const auto shade = static_cast<std::uint8_t>(40 + h % 176);
            row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = shade;
            row[x * 4 + 3] = 255;
        }
    }
    return frame;
}

// Works on its own by-value frame and indexes it as four-byte pixels in blue, green, red order;
// alpha is left as it was.
MediaPixelBuffer cornerMarkedFrame(MediaPixelBuffer frame) {
    const int side = std::min(frame.width, frame.height) / 4;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            std::uint8_t* pixel = frame.row(0, y) + x * 4;
            pixel[0] = pixel[1] = 0;
            pixel[2] = 255;
        }
    return frame;
}

MediaPixelBuffer cornerMarkedFrame(int width, int height) {
    MediaPixelBuffer frame = MediaPixelBuffer::make(MediaPixelFormat::bgra8, width, height);
    fillRect(frame, 0, 0, width, height, 128);
    return cornerMarkedFrame(std::move(frame));
}

RedCorners redCorners(const MediaPixelBuffer& frame) {
    auto bgra = convertPixelBuffer(frame, MediaPixelFormat::bgra8);
    if (!bgra) return {};
    const int patch = std::max(1, std::min(bgra->width, bgra->height) / 16);
    // Centres the patch on the middle of the painted square, away from its blurred edges. At 64x48
    // the square is 12 wide, the patch 3 and the inset 5, so columns 5 to 7 are averaged.
    const int inset = std::min(bgra->width, bgra->height) / 8 - patch / 2;
    const auto isRed = [&](int x0) {
        double sum[3] = {0, 0, 0};
        for (int y = inset; y < inset + patch; ++y)
            for (int x = x0; x < x0 + patch; ++x)
                for (int c = 0; c < 3; ++c) sum[c] += bgra->row(0, y)[x * 4 + c];
        const double n = static_cast<double>(patch) * patch;
        return sum[2] / n > 160 && sum[1] / n < 90 && sum[0] / n < 90;
    };
    return {isRed(inset), isRed(bgra->width - inset - patch)};
}

// Reads one pixel at the centre of each block, where bleeding from neighbours is least. A single
// sample in the unclear band makes the whole index -1, as does a failed conversion.
int readFrameIndex(const MediaPixelBuffer& frame) {
    auto bgra = convertPixelBuffer(frame, MediaPixelFormat::bgra8);
    if (!bgra) return -1;
    const int blockW = bgra->width / kBits;
    const int y = blockHeight(bgra->height) / 2;
    int index = 0;
    for (int bit = 0; bit < kBits; ++bit) {
        const int x = bit * blockW + blockW / 2;
        const std::uint8_t green = bgra->row(0, y)[x * 4 + 1];
        if (green > 160) index |= 1 << bit;
        else if (green > 90) return -1;
    }
    return index;
}

ClipSpec grainClip(int width, int height, int frameCount) {
    ClipSpec recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.frameCount = frameCount;
    recipe.audio = true;
    recipe.bitRate = 30'000'000;
    // Size is captured by value because the function outlives this call inside the returned
    // recipe.
    recipe.frames = [width, height](int index) { return noiseFrame(width, height, index); };
    return recipe;
}

ClipSpec shakyClip(int width, int height, int frameCount) {
    ClipSpec recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.frameCount = frameCount;
    recipe.bitRate = 12'000'000;
    recipe.frames = [width, height](int index) { return shakyFrame(width, height, index); };
    return recipe;
}

// Each input must be added before startWriting, and samples follow startSession. The first failure
// returns at once, without calling finishWriting.
std::expected<void, MediaError> writeClip(const std::filesystem::path& file, const ClipSpec& recipe) {
    auto made = MediaWriter::make(file, std::nullopt, recipe.writes);
    if (!made) return std::unexpected(made.error());
    MediaWriter& writer = **made;
    VideoEncoderSettings video;
    video.codec = recipe.codec;
    video.width = recipe.width;
    video.height = recipe.height;
    video.frameDuration = recipe.frameDuration;
    video.averageBitRate = recipe.bitRate;
    video.bitDepth = recipe.bitDepth;
    video.proResProfile = recipe.proResProfile;
    video.preset = recipe.preset;
    video.colorTags = recipe.colorTags;
    video.transform = recipe.transform;
    video.keyframeInterval = recipe.keyframeInterval;
    auto videoInput = writer.addVideoInput(video);
    if (!videoInput) return std::unexpected(videoInput.error());
    std::shared_ptr<MediaWriterAudioInput> audioInput;
    if (recipe.audio) {
        auto added = writer.addAudioInput(AudioEncoderSettings{});
        if (!added) return std::unexpected(added.error());
        audioInput = *added;
    }
    std::shared_ptr<MediaWriterPassThroughInput> timecodeInput;
    if (recipe.timecodeFrame) {
        auto added = writer.addPassThroughInput(timecodeFormat(recipe));
        if (!added) return std::unexpected(added.error());
        timecodeInput = *added;
    }
    writer.setMetadata(recipe.metadata);
    writer.setShouldOptimizeForNetworkUse(recipe.fastStart);
    if (!writer.startWriting()) return std::unexpected(failure(writer));
    // The session starts at zero, not at firstFrameTime, so a later first frame leaves a gap at
    // the start.
    writer.startSession(MediaTime::zero);
    if (timecodeInput && !timecodeInput->append(timecodeSample(recipe, *recipe.timecodeFrame)))
        return std::unexpected(failure(writer));
    if (audioInput && !appendSine(*audioInput, recipe)) return std::unexpected(failure(writer));
    for (int i = 0; i < recipe.frameCount; ++i) {
        MediaPixelBuffer frame = recipe.frames ? recipe.frames(i) : patternFrame(recipe.width, recipe.height, i);
        frame.colorTags = recipe.colorTags;
        // Each time is multiplied out from the index rather than summed.
        if (!(*videoInput)->append(frame, recipe.firstFrameTime + recipe.frameDuration * i))
            return std::unexpected(failure(writer));
    }
    return writer.finishWriting();
}

// An existing file is returned without comparing it with the recipe, so a changed recipe needs a
// new path.
std::filesystem::path clipWrittenOnceInChild(const std::filesystem::path& file, const ClipSpec& recipe) {
    if (std::filesystem::exists(file)) return file;
    const pid_t child = fork();
    if (child == 0) {
        // Written beside and renamed, so a run cut short leaves no half clip to reuse.
        const auto partial = std::filesystem::path(file).concat(".part");
        const bool written = writeClip(partial, recipe).has_value();
        if (written) std::filesystem::rename(partial, file);
        // Leaves without running the exit handlers or flushing the stdio buffers inherited from
        // the parent, which would otherwise act twice.
        _exit(written ? 0 : 1);
    }
    int status = 0;
    // A failed fork, a failed wait, death by signal and a non-zero exit all give an empty path.
    // The exit code is read only after WIFEXITED, as it has no meaning otherwise.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return file;
}

} // namespace tw::test
