// The movie boxes the program reads itself, past FFmpeg: the top-level walk
// to 'moov', the edit lists and log transfer function of each track, and the
// timed-metadata key table and samples. The input is a whole movie file; it
// is also read as a 'moov' body, a sample entry and a sample of its own.
#include "FuzzSupport.h"

#include "Platform/Media/TimedMetadata.h"
#include "Platform/Media/detail/MovieBox.h"
#include "Platform/Media/detail/MovieEditLists.h"

#include <algorithm>
#include <vector>

namespace {

using namespace tw;
using namespace tw::media_detail;

bool sameEntries(const std::vector<EditListEntry>& a, const std::vector<EditListEntry>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const EditListEntry& x, const EditListEntry& y) {
        return x.segmentDuration == y.segmentDuration && x.mediaTime == y.mediaTime && x.mediaRate == y.mediaRate;
    });
}

bool same(const MovieEdits& a, const MovieEdits& b) {
    if (a.movieTimescale != b.movieTimescale || a.tracks.size() != b.tracks.size()) return false;
    for (const auto& [id, track] : a.tracks) {
        const auto other = b.tracks.find(id);
        if (other == b.tracks.end() || other->second.mediaTimescale != track.mediaTimescale ||
            other->second.logTransferFunction != track.logTransferFunction ||
            !sameEntries(other->second.entries, track.entries))
            return false;
    }
    return true;
}

bool contains(fuzz::Input haystack, std::span<const std::uint8_t> needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

void checkKeyTable(std::span<const std::uint8_t> sampleEntry, fuzz::Input sample) {
    const auto table = TimedMetadataKeyTable::parse(sampleEntry);
    if (!table) return;
    for (const auto& [id, key] : table->keys()) {
        FUZZ_CHECK(key.keySpace.size() == 4);
        FUZZ_CHECK(key.identifier() == key.keySpace + "/" + key.key);
    }
    for (const TimedMetadataItem& item : table->items(sample)) {
        const bool known = std::any_of(table->keys().begin(), table->keys().end(),
                                       [&](const auto& key) { return key.second.identifier() == item.identifier; });
        FUZZ_CHECK(known);
        FUZZ_CHECK(!(item.numberValue && item.stringValue));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Input bytes{data, size};
    const auto file = fuzz::writeScratchFile("clip.mov", bytes);
    const MovieEdits edits = readMovieEdits(file);
    const auto moov = readMovieBox(file);
    if (moov) {
        FUZZ_CHECK(moov->size() + 8 <= size && contains(bytes, *moov));
        FUZZ_CHECK(same(edits, parseMovieBox(moov->data(), moov->size())));
    } else {
        FUZZ_CHECK(edits.tracks.empty() && edits.movieTimescale == 0);
    }
    // Track 1 is asked for even when no track was read: the walk to 'moov' runs first.
    std::vector<int> ids{1};
    for (const auto& [id, track] : edits.tracks) ids.push_back(id);
    for (const int id : ids) {
        const auto entry = TimedMetadataKeyTable::sampleEntry(file, id);
        if (!entry) continue;
        FUZZ_CHECK(entry->size() < size && contains(bytes, *entry));
        checkKeyTable(*entry, bytes);
    }
    // The same readers on the input taken as a 'moov' body and as a sample entry.
    parseMovieBox(data, size);
    checkKeyTable(bytes, bytes);
    return 0;
}
