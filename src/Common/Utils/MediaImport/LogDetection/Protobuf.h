#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

// A reader of protocol-buffer wire data: field lookups by number over a
// message slice, without a schema and without copying. Malformed data never
// fails a lookup loudly; it answers none.
namespace tw::Protobuf {

using Message = std::span<const std::uint8_t>;

struct Value {
    enum class Kind { varint, bytes, fixed32, fixed64 };
    Kind kind = Kind::varint;
    std::uint64_t number = 0;  // varint, fixed32 and fixed64 (little-endian) values
    Message bytes;             // a length-delimited field: a slice of the message

    friend bool operator==(const Value& a, const Value& b) {
        return a.kind == b.kind && a.number == b.number && a.bytes.data() == b.bytes.data() &&
               a.bytes.size() == b.bytes.size();
    }
};

// The first value of the field; a malformed field before it hides it.
std::optional<Value> field(std::uint64_t number, Message message);
// The embedded message reached through the path; the empty path gives `message`.
std::optional<Message> message(std::span<const std::uint64_t> path, Message message);
std::optional<Message> message(std::initializer_list<std::uint64_t> path, Message message);
// The varint at the end of a non-empty path.
std::optional<std::uint64_t> varint(std::span<const std::uint64_t> path, Message message);
std::optional<std::uint64_t> varint(std::initializer_list<std::uint64_t> path, Message message);

} // namespace tw::Protobuf
