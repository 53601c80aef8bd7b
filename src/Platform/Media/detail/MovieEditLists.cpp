#include "Platform/Media/detail/MovieEditLists.h"

#include "Platform/Media/detail/MovieBox.h"

#include <optional>
#include <string_view>

namespace tw::media_detail {

namespace {

struct Reader {
    const std::uint8_t* p;
    std::size_t size;
    std::size_t pos = 0;

    bool has(std::size_t n) const { return pos + n <= size; }
    std::uint64_t be(int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v = (v << 8) | p[pos++];
        return v;
    }
};

struct Box {
    std::string_view type;
    const std::uint8_t* body;
    std::size_t size;
};

// The boxes directly inside [data, data+size); stops at the first malformed one.
std::vector<Box> children(const std::uint8_t* data, std::size_t size) {
    std::vector<Box> boxes;
    std::size_t pos = 0;
    while (pos + 8 <= size) {
        Reader r{data + pos, size - pos};
        std::uint64_t boxSize = r.be(4);
        const std::string_view type(reinterpret_cast<const char*>(data + pos + 4), 4);
        r.pos = 8;
        if (boxSize == 1) {
            if (!r.has(8)) break;
            boxSize = r.be(8);
        } else if (boxSize == 0) {
            boxSize = size - pos;
        }
        if (boxSize < r.pos || boxSize > size - pos) break;
        boxes.push_back(Box{type, data + pos + r.pos, static_cast<std::size_t>(boxSize) - r.pos});
        pos += static_cast<std::size_t>(boxSize);
    }
    return boxes;
}

const Box* find(const std::vector<Box>& boxes, std::string_view type) {
    for (const Box& b : boxes)
        if (b.type == type) return &b;
    return nullptr;
}

// mvhd and mdhd share the layout up to the timescale.
std::optional<std::int32_t> headerTimescale(const Box& box) {
    Reader r{box.body, box.size};
    if (!r.has(4)) return std::nullopt;
    const auto version = r.be(1);
    r.pos = 4 + (version == 1 ? 16 : 8);
    if (!r.has(4)) return std::nullopt;
    return static_cast<std::int32_t>(r.be(4));
}

std::optional<int> trackID(const Box& tkhd) {
    Reader r{tkhd.body, tkhd.size};
    if (!r.has(4)) return std::nullopt;
    const auto version = r.be(1);
    r.pos = 4 + (version == 1 ? 16 : 8);
    if (!r.has(4)) return std::nullopt;
    return static_cast<int>(r.be(4));
}

std::vector<EditListEntry> editEntries(const Box& elst) {
    std::vector<EditListEntry> entries;
    Reader r{elst.body, elst.size};
    if (!r.has(8)) return entries;
    const auto version = r.be(1);
    r.pos = 4;
    const auto count = r.be(4);
    const std::size_t entrySize = version == 1 ? 20 : 12;
    for (std::uint64_t i = 0; i < count && r.has(entrySize); ++i) {
        EditListEntry e;
        if (version == 1) {
            e.segmentDuration = static_cast<std::int64_t>(r.be(8));
            e.mediaTime = static_cast<std::int64_t>(r.be(8));
        } else {
            e.segmentDuration = static_cast<std::int64_t>(r.be(4));
            e.mediaTime = static_cast<std::int32_t>(static_cast<std::uint32_t>(r.be(4)));
        }
        e.mediaRate = static_cast<std::int32_t>(static_cast<std::uint32_t>(r.be(4)));
        entries.push_back(e);
    }
    return entries;
}

// A visual sample entry's own fields take 78 bytes before its extension boxes.
constexpr std::size_t visualSampleEntryFields = 78;

std::optional<std::string> logTransferFunction(const std::vector<Box>& media) {
    const Box* hdlr = find(media, "hdlr");
    if (!hdlr || hdlr->size < 12 || std::string_view(reinterpret_cast<const char*>(hdlr->body + 8), 4) != "vide")
        return std::nullopt;
    const Box* minf = find(media, "minf");
    if (!minf) return std::nullopt;
    const auto information = children(minf->body, minf->size);
    const Box* stbl = find(information, "stbl");
    if (!stbl) return std::nullopt;
    const auto table = children(stbl->body, stbl->size);
    const Box* stsd = find(table, "stsd");
    // 'stsd' is a full box with an entry count before its entries.
    if (!stsd || stsd->size < 8) return std::nullopt;
    const auto entries = children(stsd->body + 8, stsd->size - 8);
    if (entries.empty() || entries.front().size < visualSampleEntryFields) return std::nullopt;
    const Box& entry = entries.front();
    const auto extensions = children(entry.body + visualSampleEntryFields, entry.size - visualSampleEntryFields);
    const Box* logs = find(extensions, "logs");
    if (!logs) return std::nullopt;
    std::string text(reinterpret_cast<const char*>(logs->body), logs->size);
    if (const auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    if (text.empty()) return std::nullopt;
    return text;
}

void readTrack(const Box& trak, MovieEdits& edits) {
    const auto boxes = children(trak.body, trak.size);
    const Box* tkhd = find(boxes, "tkhd");
    const auto id = tkhd ? trackID(*tkhd) : std::nullopt;
    if (!id) return;
    TrackEdits track;
    if (const Box* mdia = find(boxes, "mdia")) {
        const auto media = children(mdia->body, mdia->size);
        if (const Box* mdhd = find(media, "mdhd")) track.mediaTimescale = headerTimescale(*mdhd).value_or(0);
        track.logTransferFunction = logTransferFunction(media);
    }
    if (const Box* edts = find(boxes, "edts")) {
        const auto editBoxes = children(edts->body, edts->size);
        if (const Box* elst = find(editBoxes, "elst")) track.entries = editEntries(*elst);
    }
    edits.tracks[*id] = std::move(track);
}

} // namespace

MovieEdits parseMovieBox(const std::uint8_t* data, std::size_t size) {
    MovieEdits edits;
    const auto boxes = children(data, size);
    if (const Box* mvhd = find(boxes, "mvhd")) edits.movieTimescale = headerTimescale(*mvhd).value_or(0);
    for (const Box& b : boxes)
        if (b.type == "trak") readTrack(b, edits);
    return edits;
}

MovieEdits readMovieEdits(const std::filesystem::path& file) {
    const auto moov = readMovieBox(file);
    if (!moov) return {};
    return parseMovieBox(moov->data(), moov->size());
}

} // namespace tw::media_detail
