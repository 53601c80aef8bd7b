/*
 * Moves a timecode sample that straddles the range start onto that start and rewrites its
 * big-endian counter to match. The sample is checked first, then its counter is decoded, advanced
 * by the skipped frames, wrapped at midnight if the format asks for it, and encoded at the same
 * width. A sample that fails a check is returned as it came.
 */
#include "Video/ProExportTimecodeRetiming.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tw {

namespace {

std::optional<std::size_t> counterWidth(const MediaSample& sample) {
    if (!sample.format) return std::nullopt;
    if (sample.format->mediaSubType == "tc64") return 8;
    if (sample.format->mediaSubType == "tmcd") return 4;
    return std::nullopt;
}

// The caller must have checked that `data` holds `width` bytes. Four-byte counters are
// sign-extended, so FF FF FF FF reads as -1 and not 4294967295.
std::int64_t readBigEndian(const std::vector<std::uint8_t>& data, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = (value << 8) | data[i];
    if (width == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return static_cast<std::int64_t>(value);
}

std::vector<std::uint8_t> writeBigEndian(std::int64_t counter, std::size_t width) {
    std::vector<std::uint8_t> bytes(width);
    auto value = static_cast<std::uint64_t>(counter);
    for (std::size_t i = width; i-- > 0;) {
        bytes[i] = static_cast<std::uint8_t>(value & 0xff);
        value >>= 8;
    }
    return bytes;
}

// Drop-frame days are shorter: at 30 frames per second, 2,592,000 - 2,592 = 2,589,408. A frame
// rate of zero or less leaves the counter alone, which also avoids a modulo by zero. The remainder
// of a negative counter is negative, so a day is added: -10 becomes 2,589,398.
std::int64_t wrappedIntoOneDay(std::int64_t counter, const TimecodeFormat& format) {
    if ((format.flags & TimecodeFormat::twentyFourHourMax) == 0) return counter;
    std::int64_t quanta = format.framesPerSecond;
    std::int64_t perDay = quanta * 86'400;
    if ((format.flags & TimecodeFormat::dropFrame) != 0) perDay -= quanta / 30 * 2'592;
    if (perDay <= 863) return counter;
    counter %= perDay;
    return counter < 0 ? counter + perDay : counter;
}

// A sample ending exactly at the range start does not overlap it; one without a numeric end counts
// as reaching into the range.
bool startsBeforeRange(const MediaSample& sample, const MediaTimeRange& range) {
    if (!sample.presentationTime.isNumeric() || sample.presentationTime >= range.start) return false;
    MediaTime end = sample.presentationTime + sample.duration;
    return !end.isNumeric() || end > range.start;
}

} // namespace

MediaSample retimeTimecodeSample(MediaSample sample, const MediaTimeRange& range) {
    if (!startsBeforeRange(sample, range)) return sample;
    auto width = counterWidth(sample);
    if (!width || sample.data.size() < *width || !sample.format->timecode) return sample;
    const TimecodeFormat& format = *sample.format->timecode;
    if (format.timescale <= 0 || format.frameDuration <= 0) return sample;
    double frameSeconds = static_cast<double>(format.frameDuration) / format.timescale;
    // One second skipped at 1001/30000 is 29.97 frames, which rounds to 30 below.
    double skipped = (range.start - sample.presentationTime).seconds() / frameSeconds;
    if (!std::isfinite(skipped)) return sample;
    std::int64_t counter = readBigEndian(sample.data, *width) + std::llround(skipped);
    counter = wrappedIntoOneDay(counter, format);

    MediaTime sampleEnd = sample.presentationTime + sample.duration;
    MediaTime end = sampleEnd.isNumeric() ? MediaTime::minimum(sampleEnd, range.end()) : range.end();
    MediaSample retimed = sample;
    retimed.data = writeBigEndian(counter, *width);
    retimed.presentationTime = range.start;
    // The old decode time belonged to the old position, so it is dropped.
    retimed.decodeTime = MediaTime::invalid;
    retimed.duration = end - range.start;
    return retimed;
}

} // namespace tw
