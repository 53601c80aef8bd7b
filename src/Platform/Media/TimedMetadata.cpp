/*
 * Decodes timed metadata in two stages, both built on children, which splits bytes into boxes.
 * sampleEntry walks the movie's box tree to a track's first sample description and copies its
 * body; parse turns that body into a table from local id to key name and value type. items then
 * looks up each box of a sample by its type, which is that local id, and decode fills in a string
 * or a number. Boxes are views, so the bytes they came from must outlive them.
 */
#include "Platform/Media/TimedMetadata.h"

#include "Platform/Media/detail/MovieBox.h"

#include <bit>
#include <string_view>

namespace tw {

namespace {

// Well-known data types of QuickTime metadata values.
enum WellKnown : std::uint32_t {
    utf8 = 1, utf16 = 2, signedBE = 21, unsignedBE = 22, float32BE = 23, float64BE = 24,
    int8 = 65, int16BE = 66, int32BE = 67, int64BE = 74, uint8 = 75, uint16BE = 76, uint32BE = 77, uint64BE = 78,
};

// Empty input gives 0. Beyond eight bytes the leading ones would be shifted out, so callers keep
// to eight or fewer.
std::uint64_t bigEndian(std::span<const std::uint8_t> bytes) {
    std::uint64_t v = 0;
    for (std::uint8_t b : bytes) v = (v << 8) | b;
    return v;
}

struct Box {
    std::uint32_t type = 0;
    std::span<const std::uint8_t> body;
};

// Needs at least four characters. The casts through uint8_t keep a character above 0x7F from
// sign-extending into the other bytes.
constexpr std::uint32_t fourCC(std::string_view s) {
    return (std::uint32_t(std::uint8_t(s[0])) << 24) | (std::uint32_t(std::uint8_t(s[1])) << 16) |
           (std::uint32_t(std::uint8_t(s[2])) << 8) | std::uint32_t(std::uint8_t(s[3]));
}

// The boxes directly inside `data`; stops at the first that does not fit.
std::vector<Box> children(std::span<const std::uint8_t> data) {
    std::vector<Box> boxes;
    std::size_t pos = 0;
    // pos never passes data.size(), because each size is checked before it is added, so this
    // subtraction cannot wrap.
    while (data.size() - pos >= 8) {
        std::uint64_t size = bigEndian(data.subspan(pos, 4));
        std::size_t header = 8;
        // A size of 1 means the real size is the 64-bit number after the type, which makes the
        // header 16 bytes; a size of 0 means the box runs to the end of the data.
        if (size == 1) {
            if (data.size() - pos < 16) break;
            size = bigEndian(data.subspan(pos + 8, 8));
            header = 16;
        } else if (size == 0) {
            size = data.size() - pos;
        }
        // A size below the header would make the body length wrap, and could leave the loop
        // without progress.
        if (size < header || size > data.size() - pos) break;
        boxes.push_back({static_cast<std::uint32_t>(bigEndian(data.subspan(pos + 4, 4))),
                         data.subspan(pos + header, static_cast<std::size_t>(size) - header)});
        pos += static_cast<std::size_t>(size);
    }
    return boxes;
}

// Returns the first match as a pointer into `boxes`, so callers keep the vector in a named
// variable while they use it.
const Box* find(const std::vector<Box>& boxes, std::uint32_t type) {
    for (const Box& b : boxes)
        if (b.type == type) return &b;
    return nullptr;
}

std::string text(std::span<const std::uint8_t> bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

std::string fourCCText(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// UTF-16 BE to UTF-8; unpaired surrogates become U+FFFD.
std::string fromUTF16(std::span<const std::uint8_t> bytes) {
    std::string out;
    const auto put = [&](std::uint32_t c) {
        if (c < 0x80) out += static_cast<char>(c);
        else if (c < 0x800) out += static_cast<char>(0xC0 | (c >> 6)), out += static_cast<char>(0x80 | (c & 0x3F));
        else if (c < 0x10000)
            out += static_cast<char>(0xE0 | (c >> 12)), out += static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                out += static_cast<char>(0x80 | (c & 0x3F));
        else
            out += static_cast<char>(0xF0 | (c >> 18)), out += static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                out += static_cast<char>(0x80 | ((c >> 6) & 0x3F)), out += static_cast<char>(0x80 | (c & 0x3F));
    };
    // Takes two bytes at a time; an odd last byte is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto unit = static_cast<std::uint32_t>(bigEndian(bytes.subspan(i, 2)));
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const auto low = static_cast<std::uint32_t>(bigEndian(bytes.subspan(i + 2, 2)));
            if (low >= 0xDC00 && low < 0xE000) {
                // A surrogate pair carries ten bits in each half: D83D DE00 gives 0x10000 + (0x3D
                // << 10) + 0x200 = 0x1F600. The extra step of i skips the low half.
                put(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // Only the lone surrogate is consumed, so the unit after it is still judged by itself.
        put(unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit);
    }
    return out;
}

std::optional<double> signedValue(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > 8) return std::nullopt;
    const std::uint64_t raw = bigEndian(bytes);
    const unsigned bits = static_cast<unsigned>(bytes.size() * 8);
    const std::uint64_t sign = std::uint64_t{1} << (bits - 1);
    // Sign-extends any width by flipping the sign bit and subtracting it: the byte 0xFE becomes
    // 0x7E, or 126, and 126 - 128 = -2. Eight bytes need only the cast.
    const auto value = bits == 64 ? static_cast<std::int64_t>(raw)
                                  : static_cast<std::int64_t>(raw ^ sign) - static_cast<std::int64_t>(sign);
    return static_cast<double>(value);
}

std::optional<double> unsignedValue(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > 8) return std::nullopt;
    return static_cast<double>(bigEndian(bytes));
}

std::optional<double> fixed(std::span<const std::uint8_t> bytes, std::size_t size, bool isSigned) {
    // A value whose length does not match its declared type yields no number rather than a misread
    // one.
    if (bytes.size() != size) return std::nullopt;
    return isSigned ? signedValue(bytes) : unsignedValue(bytes);
}

// signedBE and unsignedBE take their width from the value itself, one to eight bytes. An unlisted
// type leaves the item with neither string nor number.
void decode(std::uint32_t type, std::span<const std::uint8_t> value, TimedMetadataItem& item) {
    switch (type) {
    case utf8: item.stringValue = text(value); return;
    case utf16: item.stringValue = fromUTF16(value); return;
    case signedBE: item.numberValue = signedValue(value); return;
    case unsignedBE: item.numberValue = unsignedValue(value); return;
    case float32BE:
        if (value.size() == 4) item.numberValue = std::bit_cast<float>(static_cast<std::uint32_t>(bigEndian(value)));
        return;
    case float64BE:
        if (value.size() == 8) item.numberValue = std::bit_cast<double>(bigEndian(value));
        return;
    case int8: item.numberValue = fixed(value, 1, true); return;
    case int16BE: item.numberValue = fixed(value, 2, true); return;
    case int32BE: item.numberValue = fixed(value, 4, true); return;
    case int64BE: item.numberValue = fixed(value, 8, true); return;
    case uint8: item.numberValue = fixed(value, 1, false); return;
    case uint16BE: item.numberValue = fixed(value, 2, false); return;
    case uint32BE: item.numberValue = fixed(value, 4, false); return;
    case uint64BE: item.numberValue = fixed(value, 8, false); return;
    default: return;
    }
}

} // namespace

std::optional<TimedMetadataKeyTable> TimedMetadataKeyTable::parse(std::span<const std::uint8_t> sampleEntry) {
    // Six reserved bytes and the data reference index come before the boxes.
    if (sampleEntry.size() < 8) return std::nullopt;
    const auto boxes = children(sampleEntry.subspan(8));
    const Box* keys = find(boxes, fourCC("keys"));
    if (!keys) return std::nullopt;
    TimedMetadataKeyTable table;
    for (const Box& entry : children(keys->body)) {
        const auto parts = children(entry.body);
        const Box* declaration = find(parts, fourCC("keyd"));
        // An entry's box type is its local id. Id 0 is skipped, as is an entry whose declaration
        // is too short for the four-byte key space that comes before the key.
        if (entry.type == 0 || !declaration || declaration->body.size() < 4) continue;
        Key key{fourCCText(static_cast<std::uint32_t>(bigEndian(declaration->body.first(4)))),
                text(declaration->body.subspan(4)), std::nullopt};
        // The type is kept only if the first four bytes, its namespace, are zero; otherwise the
        // key stays without a type and its values are not decoded.
        if (const Box* type = find(parts, fourCC("dtyp")); type && type->body.size() == 8 &&
                                                             bigEndian(type->body.first(4)) == 0)
            key.wellKnownType = static_cast<std::uint32_t>(bigEndian(type->body.subspan(4)));
        // When an id is declared twice, the later entry wins.
        table.keys_.insert_or_assign(entry.type, std::move(key));
    }
    return table;
}

std::vector<TimedMetadataItem> TimedMetadataKeyTable::items(std::span<const std::uint8_t> sample) const {
    std::vector<TimedMetadataItem> out;
    for (const Box& box : children(sample)) {
        const auto key = keys_.find(box.type);
        // Boxes with an undeclared id are dropped, while a known key without a usable type still
        // yields an item that carries just its identifier.
        if (key == keys_.end()) continue;
        TimedMetadataItem item{key->second.identifier(), std::nullopt, std::nullopt};
        if (key->second.wellKnownType) decode(*key->second.wellKnownType, box.body, item);
        out.push_back(std::move(item));
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> TimedMetadataKeyTable::sampleEntry(const std::filesystem::path& movie,
                                                                            int trackID) {
    const auto moov = media_detail::readMovieBox(movie);
    if (!moov) return std::nullopt;
    for (const Box& trak : children(*moov)) {
        if (trak.type != fourCC("trak")) continue;
        const auto parts = children(trak.body);
        const Box* tkhd = find(parts, fourCC("tkhd"));
        if (!tkhd || tkhd->body.empty()) continue;
        // The track id follows the version and flags and two times, which are 64-bit in version 1:
        // offset 4 + 16 = 20, otherwise 4 + 8 = 12.
        const std::size_t idAt = 4 + (tkhd->body[0] == 1 ? 16 : 8);
        if (tkhd->body.size() < idAt + 4 || static_cast<int>(bigEndian(tkhd->body.subspan(idAt, 4))) != trackID) continue;
        // Held by value because `inside` dies at the end of each step; the body it views belongs
        // to the movie box, which stays alive. A missing level empties it and ends the descent.
        std::optional<Box> box;
        if (const Box* mdia = find(parts, fourCC("mdia"))) box = *mdia;
        for (std::string_view name : {"minf", "stbl", "stsd"}) {
            if (!box) break;
            const auto inside = children(box->body);
            const Box* next = find(inside, fourCC(name));
            box = next ? std::optional<Box>(*next) : std::nullopt;
        }
        // 'stsd' is a full box with an entry count before its entries.
        if (!box || box->body.size() < 8) return std::nullopt;
        const auto entries = children(box->body.subspan(8));
        if (entries.empty()) return std::nullopt;
        // Only the first entry is used. Its body, without the box header, is the form parse
        // expects, and it is copied so that the result outlives the movie box.
        return std::vector<std::uint8_t>(entries.front().body.begin(), entries.front().body.end());
    }
    return std::nullopt;
}

} // namespace tw
