#include "Common/Utils/MediaImport/LogDetection/DJILogDetector.h"

#include "Common/Utils/MediaImport/LogDetection/MP4.h"
#include "Common/Utils/MediaImport/LogDetection/MappedFile.h"
#include "Common/Utils/MediaImport/LogDetection/Protobuf.h"

#include <array>
#include <string_view>

namespace tw::DJILogDetector {

namespace {

using MP4::Bytes;
using MP4::ByteRange;

constexpr std::string_view metadataFormat = "djmd";

// Where a track says it carries drone metadata: the format of its first
// sample entry (after version, flags, entry count and the entry's size), or
// else the handler type of its media.
bool isMetadataTrack(Bytes file, ByteRange stbl, ByteRange mdia) {
    if (const auto stsd = MP4::first("stsd", file, stbl); stsd && stsd->payload.size() >= 16)
        if (MP4::fourCC(file, stsd->payload.lowerBound + 12) == metadataFormat) return true;
    if (const auto hdlr = MP4::first("hdlr", file, mdia); hdlr && hdlr->payload.size() >= 12)
        if (MP4::fourCC(file, hdlr->payload.lowerBound + 8) == metadataFormat) return true;
    return false;
}

// The offset of the track's first chunk: "stco" when it is usable, else "co64".
std::expected<std::uint64_t, DJIDetectError> firstChunkOffset(Bytes file, ByteRange stbl) {
    if (const auto stco = MP4::first("stco", file, stbl); stco && stco->payload.size() >= 12)
        return MP4::readUInt32(file, stco->payload.lowerBound + 8);
    const auto co64 = MP4::first("co64", file, stbl);
    if (!co64 || co64->payload.size() < 16) return std::unexpected(DJIDetectError::malformedContainer);
    const std::uint32_t high = MP4::readUInt32(file, co64->payload.lowerBound + 8);
    if (high >> 31 != 0) return std::unexpected(DJIDetectError::malformedContainer);
    return (std::uint64_t{high} << 32) | MP4::readUInt32(file, co64->payload.lowerBound + 12);
}

// The first sample of a metadata track; an empty result passes the track over
// (it has no samples).
std::expected<std::vector<std::uint8_t>, DJIDetectError> firstSample(Bytes file, ByteRange stbl) {
    const auto stsz = MP4::first("stsz", file, stbl);
    if (!stsz || stsz->payload.size() < 12) return std::unexpected(DJIDetectError::malformedContainer);
    const std::size_t at = stsz->payload.lowerBound;
    std::uint64_t sampleSize = MP4::readUInt32(file, at + 4);
    if (MP4::readUInt32(file, at + 8) == 0) return std::vector<std::uint8_t>{};
    if (sampleSize == 0) {
        if (stsz->payload.size() < 16) return std::unexpected(DJIDetectError::malformedContainer);
        sampleSize = MP4::readUInt32(file, at + 12);
    }
    const auto offset = firstChunkOffset(file, stbl);
    if (!offset) return std::unexpected(offset.error());
    if (sampleSize == 0 || sampleSize > largestMetadataSample || sampleSize > file.size() ||
        *offset > file.size() - sampleSize)
        return std::unexpected(DJIDetectError::malformedContainer);
    const auto sample = file.subspan(static_cast<std::size_t>(*offset), static_cast<std::size_t>(sampleSize));
    return std::vector<std::uint8_t>(sample.begin(), sample.end());
}

// UTF-8 with each invalid sequence replaced by U+FFFD.
std::string decodeUTF8(Bytes bytes) {
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string text;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t lead = bytes[i];
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        std::size_t valid = length == 0 ? 0 : 1;
        for (; valid < length && i + valid < bytes.size(); ++valid) {
            const std::uint8_t b = bytes[i + valid];
            const std::uint8_t low = valid == 1 && lead == 0xE0 ? 0xA0 : valid == 1 && lead == 0xF0 ? 0x90 : 0x80;
            const std::uint8_t high = valid == 1 && lead == 0xED ? 0x9F : valid == 1 && lead == 0xF4 ? 0x8F : 0xBF;
            if (b < low || b > high) break;
        }
        if (length != 0 && valid == length) {
            text.append(reinterpret_cast<const char*>(bytes.data() + i), length);
            i += length;
        } else {
            text += replacement;
            i += valid == 0 ? 1 : valid;
        }
    }
    return text;
}

bool isTrimmed(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == '\0';
}

std::optional<std::string> modelName(Protobuf::Message sample) {
    const auto camera = Protobuf::message({1, 1}, sample);
    if (!camera) return std::nullopt;
    const auto name = Protobuf::field(10, *camera);
    if (!name || name->kind != Protobuf::Value::Kind::bytes) return std::nullopt;
    std::string text = decodeUTF8(name->bytes);
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isTrimmed(text[begin])) ++begin;
    while (end > begin && isTrimmed(text[end - 1])) --end;
    if (begin == end) return std::nullopt; // a blank name names no model
    return text.substr(begin, end - begin);
}

// Each model writes its colour mode at its own place; an unknown model is
// tried at all three places, the newest layout first.
std::optional<std::uint64_t> colorMode(const std::optional<std::string>& model, Protobuf::Message sample) {
    static constexpr std::array<std::uint64_t, 3> pocket3 = {2, 4, 1};
    static constexpr std::array<std::uint64_t, 4> mini4 = {2, 2, 3, 1};
    static constexpr std::array<std::uint64_t, 4> o4 = {2, 2, 4, 1};
    if (model == "DJI OsmoPocket3") return Protobuf::varint(pocket3, sample);
    if (model == "DJI Mini4 Pro" || model == "DJI OsmoPocket4P") return Protobuf::varint(mini4, sample);
    if (model == "DJI O4P") return Protobuf::varint(o4, sample);
    if (auto mode = Protobuf::varint(o4, sample)) return mode;
    if (auto mode = Protobuf::varint(pocket3, sample)) return mode;
    return Protobuf::varint(mini4, sample);
}

} // namespace

std::expected<std::vector<std::uint8_t>, DJIDetectError> metadataSample(std::span<const std::uint8_t> file) {
    const ByteRange whole{0, file.size()};
    const auto moov = MP4::find({"moov"}, file, whole);
    if (!moov) return std::unexpected(DJIDetectError::notAnMP4);
    MP4::BoxWalker tracks(file, *moov);
    while (const auto trak = tracks.next()) {
        if (trak->type != "trak") continue;
        const auto mdia = MP4::first("mdia", file, trak->payload);
        if (!mdia) continue;
        const auto stbl = MP4::find({"minf", "stbl"}, file, mdia->payload);
        if (!stbl || !isMetadataTrack(file, *stbl, mdia->payload)) continue;
        auto sample = firstSample(file, *stbl);
        if (!sample || !sample->empty()) return sample;
    }
    return std::unexpected(DJIDetectError::noDJMDTrack);
}

DJIVideoInfo videoInfo(std::span<const std::uint8_t> sample) {
    DJIVideoInfo info;
    info.model = modelName(sample);
    info.colorMode = colorMode(info.model, sample);
    if (info.colorMode) info.profile = djiLogProfileFromRawValue(*info.colorMode);
    return info;
}

std::expected<DJIVideoInfo, LogDetectionError> detect(const std::filesystem::path& url) {
    auto mapped = MappedFile::open(url);
    if (!mapped) return std::unexpected(LogDetectionError{mapped.error()});
    auto sample = metadataSample(mapped->bytes());
    if (!sample) return std::unexpected(LogDetectionError{sample.error()});
    return videoInfo(*sample);
}

} // namespace tw::DJILogDetector
