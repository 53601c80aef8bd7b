#include "ClipFactory.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/TimedMetadata.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <string>

namespace tw {
namespace {

using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& b, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
}
void putText(Bytes& b, std::string_view s) { b.insert(b.end(), s.begin(), s.end()); }

Bytes box(std::string_view type, const Bytes& body) {
    Bytes b;
    put32(b, static_cast<std::uint32_t>(body.size() + 8));
    putText(b, type);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}
Bytes box(std::uint32_t type, const Bytes& body) {
    Bytes b;
    put32(b, static_cast<std::uint32_t>(body.size() + 8));
    put32(b, type);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}
Bytes join(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
}

Bytes keyEntry(std::uint32_t localID, std::string_view key, std::optional<std::uint32_t> type) {
    Bytes declaration;
    putText(declaration, "mdta");
    putText(declaration, key);
    Bytes body = box("keyd", declaration);
    if (type) {
        Bytes dtyp;
        put32(dtyp, 0);
        put32(dtyp, *type);
        body = join({body, box("dtyp", dtyp)});
    }
    return box(localID, body);
}

// A 'mebx' sample entry body: six reserved bytes, the data reference index, the key table.
Bytes sampleEntry(const Bytes& keys) { return join({Bytes{0, 0, 0, 0, 0, 0, 0, 1}, box("keys", keys)}); }

const std::string kFocal = "com.apple.quicktime.camera.focal_length.35mm_equivalent";

TEST(TimedMetadata, KeyTableAndSamplesDecodeByWellKnownType) {
    const Bytes entry = sampleEntry(join({keyEntry(1, kFocal, 23), keyEntry(2, "com.example.lens", 1),
                                          keyEntry(3, "com.example.count", 67), keyEntry(4, "com.example.opaque", std::nullopt),
                                          keyEntry(5, "com.example.wide", 24)}));
    const auto table = TimedMetadataKeyTable::parse(entry);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->keys().size(), 5u);
    EXPECT_EQ(table->keys().at(1).identifier(), "mdta/" + kFocal);

    Bytes focal;
    put32(focal, std::bit_cast<std::uint32_t>(26.0f));
    Bytes count;
    put32(count, 0xFFFFFFFEu);
    Bytes wide;
    const auto bits = std::bit_cast<std::uint64_t>(35.5);
    put32(wide, static_cast<std::uint32_t>(bits >> 32));
    put32(wide, static_cast<std::uint32_t>(bits));
    Bytes text;
    putText(text, "24-70mm");
    const Bytes sample = join({box(1, focal), box(2, text), box(3, count), box(9, text), box(4, text), box(5, wide)});
    const auto items = table->items(sample);
    ASSERT_EQ(items.size(), 5u); // local key 9 is not in the table
    EXPECT_EQ(items[0], (TimedMetadataItem{"mdta/" + kFocal, 26.0, std::nullopt}));
    EXPECT_EQ(items[1], (TimedMetadataItem{"mdta/com.example.lens", std::nullopt, "24-70mm"}));
    EXPECT_EQ(items[2].numberValue, -2.0);
    EXPECT_EQ(items[3], (TimedMetadataItem{"mdta/com.example.opaque", std::nullopt, std::nullopt}));
    EXPECT_EQ(items[4].numberValue, 35.5);
}

TEST(TimedMetadata, DamagedBytesAreSkippedNotOverread) {
    EXPECT_FALSE(TimedMetadataKeyTable::parse(Bytes{0, 0, 0}));
    EXPECT_FALSE(TimedMetadataKeyTable::parse(join({Bytes(8, 0), box("free", {})})));
    // A key box claiming more bytes than there are ends the table there.
    Bytes keys = keyEntry(1, kFocal, 23);
    Bytes broken;
    put32(broken, 400);
    put32(broken, 2);
    const auto table = TimedMetadataKeyTable::parse(sampleEntry(join({keys, broken})));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->keys().size(), 1u);
    // A float value of the wrong width gives no number; a truncated box ends the sample.
    Bytes sample = join({box(1, Bytes{1, 2}), Bytes{0, 0, 0, 50, 0, 0, 0, 1, 9}});
    const auto items = table->items(sample);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FALSE(items[0].numberValue);
    EXPECT_TRUE(table->items({}).empty());
}

// The top level is walked by box headers; no claimed size may turn the walk
// back on itself (a 64-bit size of 2^64 - 8 once sent it back to the start).
TEST(TimedMetadata, TopLevelBoxesOfAnyClaimedSizeEndTheWalk) {
    test::TemporaryDirectory directory("tintwell-timed");
    for (const std::uint64_t claimed : {0xFFFFFFFFFFFFFFF8ull, 1ull << 63, 0x7FFFFFFFFFFFFFFFull, 1000ull}) {
        Bytes file = box("free", {});
        put32(file, 1);
        putText(file, "free");
        put32(file, static_cast<std::uint32_t>(claimed >> 32));
        put32(file, static_cast<std::uint32_t>(claimed));
        file.resize(32, 0);
        const auto path = directory / "loop.mov";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                    static_cast<std::streamsize>(file.size()));
        EXPECT_FALSE(TimedMetadataKeyTable::sampleEntry(path, 1)) << claimed;
    }
}

// The sample entry is found by track id in the movie box, wherever it sits.
TEST(TimedMetadata, SampleEntriesAreFoundByTrack) {
    test::TemporaryDirectory directory("tintwell-timed");
    for (bool fastStart : {false, true}) {
        test::ClipSpec recipe;
        recipe.fastStart = fastStart;
        const auto file = directory / (fastStart ? "front.mov" : "back.mov");
        ASSERT_TRUE(test::writeClip(file, recipe));
        const auto asset = Asset::open(file);
        ASSERT_TRUE(asset);
        const int track = asset->tracks().front().trackID;
        const auto entry = TimedMetadataKeyTable::sampleEntry(file, track);
        ASSERT_TRUE(entry) << fastStart;
        ASSERT_GE(entry->size(), 8u);
        EXPECT_EQ((*entry)[7], 1); // data reference index 1 after six reserved bytes
        EXPECT_FALSE(TimedMetadataKeyTable::parse(*entry)); // a video entry has no key table
        EXPECT_FALSE(TimedMetadataKeyTable::sampleEntry(file, track + 10));
    }
    EXPECT_FALSE(TimedMetadataKeyTable::sampleEntry("/nonexistent/clip.mov", 1));
}

} // namespace
} // namespace tw
