#include "MovieBytes.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <span>
#include <stdexcept>
#include <string>

namespace tw::test {

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes text(std::string_view s) { return Bytes(s.begin(), s.end()); }

Bytes be32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v)};
}

Bytes be64(std::uint64_t v) { return concat({be32(static_cast<std::uint32_t>(v >> 32)), be32(static_cast<std::uint32_t>(v))}); }

Bytes boxHeader(std::string_view type, std::uint32_t declaredSize) { return concat({be32(declaredSize), text(type)}); }

Bytes box(std::string_view type, const Bytes& payload) {
    return concat({boxHeader(type, static_cast<std::uint32_t>(payload.size() + 8)), payload});
}

Bytes box(std::string_view type, std::initializer_list<Bytes> children) { return box(type, concat(children)); }

Bytes largeBox(std::string_view type, std::uint64_t declaredSize, const Bytes& payload) {
    return concat({be32(1), text(type), be64(declaredSize), payload});
}

Bytes varint(std::uint64_t v) {
    Bytes out;
    do {
        const auto low = static_cast<std::uint8_t>(v & 0x7F);
        v >>= 7;
        out.push_back(v ? low | 0x80 : low);
    } while (v);
    return out;
}

Bytes pbVarint(std::uint64_t field, std::uint64_t value) { return concat({varint(field << 3), varint(value)}); }

Bytes pbBytes(std::uint64_t field, const Bytes& value) {
    return concat({varint((field << 3) | 2), varint(value.size()), value});
}

Bytes pbText(std::uint64_t field, std::string_view value) { return pbBytes(field, text(value)); }

Bytes hdlr(std::string_view handler) {
    return box("hdlr", concat({be32(0), be32(0), text(handler), Bytes(12, 0), Bytes{0}}));
}

Bytes stsd(std::string_view format) {
    // One sample entry: six reserved bytes and the data reference index.
    return box("stsd", concat({be32(0), be32(1), box(format, Bytes{0, 0, 0, 0, 0, 0, 0, 1})}));
}

Bytes stsz(std::uint32_t sampleSize, std::uint32_t sampleCount, std::optional<std::uint32_t> firstEntrySize) {
    Bytes payload = concat({be32(0), be32(sampleSize), be32(sampleCount)});
    if (firstEntrySize) payload = concat({payload, be32(*firstEntrySize)});
    return box("stsz", payload);
}

Bytes stco(std::uint32_t offset) { return box("stco", concat({be32(0), be32(1), be32(offset)})); }

Bytes co64(std::uint64_t offset) { return box("co64", concat({be32(0), be32(1), be64(offset)})); }

Bytes metadataTrak(const Bytes& handler, std::initializer_list<Bytes> sampleTable, std::uint32_t trackID) {
    Bytes matrix = concat({be32(0x10000), be32(0), be32(0), be32(0), be32(0x10000), be32(0), be32(0), be32(0),
                           be32(0x40000000)});
    const Bytes tkhd = box("tkhd", concat({be32(1), be32(0), be32(0), be32(trackID), be32(0), be32(1), Bytes(8, 0),
                                           Bytes(8, 0), matrix, be32(0), be32(0)}));
    const Bytes mdhd = box("mdhd", concat({be32(0), be32(0), be32(0), be32(1000), be32(1), Bytes{0x55, 0xC4, 0, 0}}));
    const Bytes stts = box("stts", concat({be32(0), be32(1), be32(1), be32(1)}));
    const Bytes stsc = box("stsc", concat({be32(0), be32(1), be32(1), be32(1), be32(1)}));
    return box("trak", {tkhd, box("mdia", {mdhd, handler, box("minf", {box("stbl", concat({stts, stsc, concat(sampleTable)}))})})});
}

Bytes droneSample(std::string_view model, std::initializer_list<std::uint64_t> colorModePath, std::uint64_t colorMode) {
    const Bytes camera = pbBytes(1, pbBytes(1, pbText(10, model)));
    std::vector<std::uint64_t> path(colorModePath);
    Bytes nested = pbVarint(path.back(), colorMode);
    for (auto it = path.rbegin() + 1; it != path.rend(); ++it) nested = pbBytes(*it, nested);
    return concat({camera, nested});
}

void writeBytes(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << file;
}

Bytes readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void appendBytes(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << file;
}

namespace {

struct Header {
    std::string type;
    std::size_t headerSize;
    std::size_t size;
};

Header headerAt(std::span<const std::uint8_t> data, std::size_t pos) {
    if (data.size() - pos < 8) throw std::runtime_error("truncated box");
    const std::uint32_t size = (std::uint32_t{data[pos]} << 24) | (std::uint32_t{data[pos + 1]} << 16) |
                               (std::uint32_t{data[pos + 2]} << 8) | data[pos + 3];
    if (size < 8 || size > data.size() - pos) throw std::runtime_error("fixture edits need plain 32-bit box sizes");
    return {std::string(reinterpret_cast<const char*>(data.data() + pos + 4), 4), 8, size};
}

struct Step {
    std::string_view type;
    std::size_t prefix;  // payload bytes before the children (full-box fields, sample-entry fields)
};

// Rebuilds `region` with `child` appended inside the first box of each type
// along the path, fixing every size on the way.
Bytes appendChild(std::span<const std::uint8_t> region, std::span<const Step> path, const Bytes& child) {
    if (path.empty()) return concat({Bytes(region.begin(), region.end()), child});
    Bytes out;
    bool done = false;
    for (std::size_t pos = 0; pos < region.size();) {
        const Header h = headerAt(region, pos);
        const auto whole = region.subspan(pos, h.size);
        if (!done && h.type == path.front().type) {
            const auto payload = whole.subspan(h.headerSize);
            const Bytes prefix(payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(path.front().prefix));
            const Bytes rest = appendChild(payload.subspan(path.front().prefix), path.subspan(1), child);
            const Bytes rebuilt = box(h.type, concat({prefix, rest}));
            out.insert(out.end(), rebuilt.begin(), rebuilt.end());
            done = true;
        } else {
            out.insert(out.end(), whole.begin(), whole.end());
        }
        pos += h.size;
    }
    if (!done) throw std::runtime_error("no box '" + std::string(path.front().type) + "' to add to");
    return out;
}

// The offset of 'moov', which must be the last top-level box.
std::size_t lastMoovOffset(const Bytes& movie) {
    std::size_t pos = 0;
    std::optional<std::size_t> moov;
    while (pos < movie.size()) {
        const Header h = headerAt(movie, pos);
        moov = h.type == "moov" ? std::optional(pos) : std::nullopt;
        pos += h.size;
    }
    if (!moov) throw std::runtime_error("the movie does not end with 'moov'");
    return *moov;
}

} // namespace

void addSampleEntryExtension(const std::filesystem::path& movie, const Bytes& extension) {
    const Bytes bytes = readBytes(movie);
    const std::size_t moov = lastMoovOffset(bytes);
    // The sample entry's box type is the codec's, so it is read off the file.
    std::size_t pos = moov + 8;
    for (std::string_view type : {"trak", "mdia", "minf", "stbl", "stsd"}) {
        Header h = headerAt(bytes, pos);
        while (h.type != type) h = headerAt(bytes, pos += h.size);
        pos += 8 + (type == "stsd" ? 8 : 0);
    }
    const std::string entryType = headerAt(bytes, pos).type;
    const Step path[] = {{"moov", 0}, {"trak", 0}, {"mdia", 0}, {"minf", 0}, {"stbl", 0}, {"stsd", 8}, {entryType, 78}};
    const Bytes edited = appendChild(std::span(bytes).subspan(moov), path, extension);
    writeBytes(movie, concat({Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(moov)), edited}));
}

void addDroneTrack(const std::filesystem::path& movie, const Bytes& sample) {
    const Bytes bytes = readBytes(movie);
    const std::size_t moov = lastMoovOffset(bytes);
    const Bytes holder = box("free", sample);
    const auto sampleOffset = static_cast<std::uint32_t>(moov + 8);
    const Bytes track = metadataTrak(hdlr("meta"), {stsd("djmd"), stsz(static_cast<std::uint32_t>(sample.size()), 1),
                                                    stco(sampleOffset)});
    static constexpr Step path[] = {{"moov", 0}};
    const Bytes edited = appendChild(std::span(bytes).subspan(moov), path, track);
    writeBytes(movie, concat({Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(moov)), holder, edited}));
}

void removeVideoTrack(const std::filesystem::path& movie) {
    const Bytes bytes = readBytes(movie);
    const std::size_t moov = lastMoovOffset(bytes);
    const Header moovHeader = headerAt(bytes, moov);
    // The media handler box: type, version and flags, a component type, then "vide".
    const auto isVideo = [](std::span<const std::uint8_t> trak) {
        for (std::size_t i = 0; i + 16 <= trak.size(); ++i)
            if (std::equal(trak.begin() + i, trak.begin() + i + 4, "hdlr") &&
                std::equal(trak.begin() + i + 12, trak.begin() + i + 16, "vide"))
                return true;
        return false;
    };
    Bytes kept;
    for (std::size_t pos = moov + 8; pos < moov + moovHeader.size;) {
        const Header h = headerAt(bytes, pos);
        const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(pos);
        const auto end = begin + static_cast<std::ptrdiff_t>(h.size);
        if (h.type != "trak" || !isVideo(std::span(bytes).subspan(pos, h.size))) kept.insert(kept.end(), begin, end);
        pos += h.size;
    }
    writeBytes(movie, concat({Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(moov)), box("moov", kept)}));
}

} // namespace tw::test
