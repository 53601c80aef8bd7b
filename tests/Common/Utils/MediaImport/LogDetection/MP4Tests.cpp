#include "Common/Utils/MediaImport/LogDetection/MP4.h"

#include "MovieBytes.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

std::vector<std::string> typesOf(const Bytes& data) {
    std::vector<std::string> types;
    for (const MP4::Box& b : MP4::boxes(data, {0, data.size()})) types.push_back(b.type);
    return types;
}

TEST(MP4Boxes, ListsBoxesInOrderWithFileRelativePayloads) {
    const Bytes data = concat({box("ftyp", text("isom")), box("moov", {box("trak", text("abc"))})});
    const auto top = MP4::boxes(data, {0, data.size()});
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0], (MP4::Box{"ftyp", {8, 12}}));
    EXPECT_EQ(top[1], (MP4::Box{"moov", {20, 31}}));
    const auto inner = MP4::boxes(data, top[1].payload);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0], (MP4::Box{"trak", {28, 31}}));
}

TEST(MP4Boxes, SizeFieldsZeroAndOne) {
    // Size 0 runs to the end of the range.
    const Bytes open = concat({box("ftyp", text("isom")), boxHeader("mdat", 0), text("rest of file")});
    const auto boxes = MP4::boxes(open, {0, open.size()});
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].payload, (MP4::ByteRange{20, open.size()}));

    // Size 1 takes the 64-bit size; one below 16, or with its top bit set, ends the level.
    const Bytes large = concat({largeBox("mdat", 20, text("abcd")), box("moov", Bytes{})});
    EXPECT_EQ(typesOf(large), (std::vector<std::string>{"mdat", "moov"}));
    EXPECT_EQ(MP4::boxes(large, {0, large.size()})[0].payload, (MP4::ByteRange{16, 20}));
    EXPECT_TRUE(typesOf(concat({largeBox("mdat", 15, Bytes{}), box("moov", Bytes{})})).empty());
    EXPECT_TRUE(typesOf(concat({largeBox("mdat", 1ull << 63, Bytes{}), box("moov", Bytes{})})).empty());
}

TEST(MP4Boxes, DamagedHeaderEndsTheLevelKeepingWhatCameBefore) {
    struct Case {
        const char* name;
        Bytes data;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"overrun", concat({box("moov", Bytes{}), boxHeader("mdat", 1000), Bytes(8, 0)}), {"moov"}},
        {"overrun before moov", concat({boxHeader("mdat", 1000), box("moov", Bytes{})}), {}},
        {"size below header", concat({box("ftyp", Bytes{}), boxHeader("free", 7), box("moov", Bytes{})}), {"ftyp"}},
        {"seven bytes left", concat({box("ftyp", Bytes{}), Bytes(7, 0)}), {"ftyp"}},
        {"empty", Bytes{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(typesOf(c.data), c.expected) << c.name;
}

TEST(MP4Find, FollowsThePathTakingTheFirstBoxOfEachType) {
    const Bytes data = box("moov", {box("trak", {box("mdia", text("first"))}), box("trak", {box("mdia", text("second"))})});
    const auto mdia = MP4::find({"moov", "trak", "mdia"}, data, {0, data.size()});
    ASSERT_TRUE(mdia);
    EXPECT_EQ(std::string(data.begin() + static_cast<std::ptrdiff_t>(mdia->lowerBound),
                          data.begin() + static_cast<std::ptrdiff_t>(mdia->upperBound)),
              "first");
    EXPECT_FALSE(MP4::find({"moov", "udta"}, data, {0, data.size()}));
    EXPECT_EQ(MP4::find(std::initializer_list<std::string_view>{}, data, {2, 5}), (MP4::ByteRange{2, 5}));
}

TEST(MP4Fields, ReadsBigEndianAndLatin1AndRefusesBytesOutsideTheData) {
    const Bytes data = {0x12, 0x34, 0x56, 0x78, 'm', 0xE9, 't', 'a'};
    EXPECT_EQ(MP4::readUInt32(data, 0), 0x12345678u);
    EXPECT_EQ(MP4::fourCC(data, 4), "m\xC3\xA9ta");
    EXPECT_EQ(MP4::readUInt32(data, 5), 0u);
    EXPECT_EQ(MP4::fourCC(data, 6), "");
    EXPECT_EQ(MP4::readUInt32(data, ~std::size_t{0} - 1), 0u);
}

TEST(MP4Find, RangeBeyondTheDataIsClampedToIt) {
    const Bytes data = box("moov", Bytes{});
    EXPECT_EQ(typesOf(data), (std::vector<std::string>{"moov"}));
    EXPECT_EQ(MP4::boxes(data, {0, 1000}).size(), 1u);
    EXPECT_TRUE(MP4::boxes(data, {100, 1000}).empty());
}

} // namespace
} // namespace tw::test
