#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

// Byte-level builders for the fixtures: MP4 boxes, protocol-buffer fields, and
// edits that inject camera boxes into clips written by the media layer.
namespace tw::test {

using Bytes = std::vector<std::uint8_t>;

Bytes concat(std::initializer_list<Bytes> parts);
Bytes text(std::string_view s);
Bytes be32(std::uint32_t v);
Bytes be64(std::uint64_t v);

Bytes box(std::string_view type, const Bytes& payload);
Bytes box(std::string_view type, std::initializer_list<Bytes> children);
// A header with size field 1 and the given 64-bit size (which may lie).
Bytes largeBox(std::string_view type, std::uint64_t declaredSize, const Bytes& payload);
// A header whose 32-bit size field says `declaredSize` whatever follows.
Bytes boxHeader(std::string_view type, std::uint32_t declaredSize);

// Protocol-buffer wire data.
Bytes varint(std::uint64_t v);
Bytes pbVarint(std::uint64_t field, std::uint64_t value);
Bytes pbBytes(std::uint64_t field, const Bytes& value);
Bytes pbText(std::uint64_t field, std::string_view value);

// Sample-table pieces of a timed metadata track.
Bytes hdlr(std::string_view handler);
Bytes stsd(std::string_view format);
Bytes stsz(std::uint32_t sampleSize, std::uint32_t sampleCount, std::optional<std::uint32_t> firstEntrySize = {});
Bytes stco(std::uint32_t offset);
Bytes co64(std::uint64_t offset);
// trak > (tkhd) mdia > (mdhd) hdlr, minf > stbl > the given sample-table boxes.
Bytes metadataTrak(const Bytes& handler, std::initializer_list<Bytes> sampleTable, std::uint32_t trackID = 9);

// A drone sample: model at 1.1.10, colour mode at the given path.
Bytes droneSample(std::string_view model, std::initializer_list<std::uint64_t> colorModePath, std::uint64_t colorMode);

void writeBytes(const std::filesystem::path& file, const Bytes& bytes);
Bytes readBytes(const std::filesystem::path& file);

// Edits of a movie whose 'moov' is its last top-level box (the writer's
// layout without fast start), so no chunk offset moves.
// Adds a child box to the first video track's first sample entry.
void addSampleEntryExtension(const std::filesystem::path& movie, const Bytes& extension);
// Adds a drone metadata track whose one sample sits in a 'free' box before 'moov'.
void addDroneTrack(const std::filesystem::path& movie, const Bytes& sample);
// Drops the video track, leaving the clip's sound.
void removeVideoTrack(const std::filesystem::path& movie);
void appendBytes(const std::filesystem::path& file, const Bytes& bytes);

} // namespace tw::test
