#include "Common/Utils/MediaImport/LogDetection/Protobuf.h"

#include "MovieBytes.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

using Protobuf::Value;

TEST(ProtobufField, DecodesEachWireType) {
    const Bytes message = concat({pbVarint(1, 300), Bytes{(2 << 3) | 1, 1, 2, 3, 4, 5, 6, 7, 8},
                                  Bytes{(3 << 3) | 5, 0x78, 0x56, 0x34, 0x12}, pbText(4, "hi")});
    const auto v = Protobuf::field(1, message);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->kind, Value::Kind::varint);
    EXPECT_EQ(v->number, 300u);
    EXPECT_EQ(Protobuf::field(2, message)->number, 0x0807060504030201u);
    EXPECT_EQ(Protobuf::field(2, message)->kind, Value::Kind::fixed64);
    EXPECT_EQ(Protobuf::field(3, message)->number, 0x12345678u);
    EXPECT_EQ(Protobuf::field(3, message)->kind, Value::Kind::fixed32);
    const auto s = Protobuf::field(4, message);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->kind, Value::Kind::bytes);
    // A slice of the message, not a copy.
    EXPECT_EQ(s->bytes.data(), message.data() + message.size() - 2);
    EXPECT_EQ(s->bytes.size(), 2u);
    EXPECT_FALSE(Protobuf::field(5, message));
}

TEST(ProtobufField, FirstOccurrenceWins) {
    const Bytes message = concat({pbVarint(1, 7), pbVarint(1, 8)});
    EXPECT_EQ(Protobuf::field(1, message)->number, 7u);
}

TEST(ProtobufField, MalformedDataAnswersNone) {
    struct Case {
        const char* name;
        Bytes message;
    };
    const Case cases[] = {
        {"key of ten continuation bytes", concat({Bytes(10, 0x80), Bytes{0x01}, pbVarint(1, 1)})},
        {"key cut short", Bytes{0x80}},
        {"varint value cut short", Bytes{0x08, 0xFF}},
        {"varint value over ten bytes", concat({Bytes{0x08}, Bytes(10, 0xFF), Bytes{0x01}})},
        {"fixed64 cut short", Bytes{(1 << 3) | 1, 1, 2, 3}},
        {"fixed32 cut short", Bytes{(1 << 3) | 5, 1, 2}},
        {"length past the end", Bytes{(1 << 3) | 2, 5, 'a', 'b'}},
        {"huge length", concat({Bytes{(1 << 3) | 2}, varint(~std::uint64_t{0}), Bytes{'a'}})},
        {"group start", Bytes{(1 << 3) | 3, 0}},
        {"wire type 7", Bytes{(1 << 3) | 7, 0}},
    };
    for (const Case& c : cases) EXPECT_FALSE(Protobuf::field(1, c.message)) << c.name;
    // A malformed field before the sought one hides it.
    EXPECT_FALSE(Protobuf::field(2, concat({Bytes{(1 << 3) | 7}, pbVarint(2, 1)})));
    EXPECT_FALSE(Protobuf::field(1, Bytes{}));
}

TEST(ProtobufField, KeyOfNineContinuationBytesStillReads) {
    // 63 bits of shift used up only at the tenth byte.
    const Bytes key = concat({Bytes{0x88}, Bytes(8, 0x80), Bytes{0x00}});
    EXPECT_EQ(Protobuf::field(1, concat({key, Bytes{42}}))->number, 42u);
}

TEST(ProtobufPaths, WalkEmbeddedMessages) {
    const Bytes message = concat({pbVarint(1, 5), pbBytes(2, concat({pbText(3, "x"), pbBytes(4, pbVarint(1, 19))}))});
    EXPECT_EQ(Protobuf::varint({2, 4, 1}, message), 19u);
    EXPECT_EQ(Protobuf::varint({1}, message), 5u);
    EXPECT_FALSE(Protobuf::varint({2, 3}, message));  // bytes, not a varint
    EXPECT_FALSE(Protobuf::varint({1, 1}, message));  // a varint is no message
    EXPECT_FALSE(Protobuf::varint({2, 9, 1}, message));
    EXPECT_FALSE(Protobuf::varint(std::initializer_list<std::uint64_t>{}, message));
    const auto whole = Protobuf::message(std::initializer_list<std::uint64_t>{}, message);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->data(), message.data());
    EXPECT_EQ(Protobuf::message({2, 4}, message)->size(), 2u);
}

TEST(ProtobufPaths, EveryTruncationOfAMessageIsSafe) {
    const Bytes message = droneSample("DJI Mini4 Pro", {2, 2, 3, 1}, 19);
    ASSERT_EQ(Protobuf::varint({2, 2, 3, 1}, message), 19u);
    for (std::size_t n = 0; n < message.size(); ++n) {
        const std::span<const std::uint8_t> prefix(message.data(), n);
        EXPECT_FALSE(Protobuf::varint({2, 2, 3, 1}, prefix)) << n;
        static_cast<void>(Protobuf::message({1, 1}, prefix));
    }
}

} // namespace
} // namespace tw::test
