#include "Common/Utils/MediaImport/LogDetection/Protobuf.h"

namespace tw::Protobuf {

namespace {

// A base-128 varint at `pos`, low groups first; none when the data ends
// inside it or it would need more than 64 bits of shift (ten bytes at most).
std::optional<std::uint64_t> readVarint(Message data, std::size_t& pos) {
    std::uint64_t value = 0;
    for (unsigned shift = 0;; shift += 7) {
        if (pos >= data.size()) return std::nullopt;
        const std::uint8_t b = data[pos++];
        value |= std::uint64_t{b & 0x7Fu} << shift;
        if ((b & 0x80) == 0) return value;
        if (shift >= 63) return std::nullopt;
    }
}

std::optional<std::uint64_t> readLittleEndian(Message data, std::size_t& pos, std::size_t count) {
    if (data.size() - pos < count) return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value |= std::uint64_t{data[pos + i]} << (8 * i);
    pos += count;
    return value;
}

std::optional<Value> readValue(std::uint64_t wireType, Message data, std::size_t& pos) {
    switch (wireType) {
    case 0:
        if (auto v = readVarint(data, pos)) return Value{Value::Kind::varint, *v, {}};
        return std::nullopt;
    case 1:
        if (auto v = readLittleEndian(data, pos, 8)) return Value{Value::Kind::fixed64, *v, {}};
        return std::nullopt;
    case 5:
        if (auto v = readLittleEndian(data, pos, 4)) return Value{Value::Kind::fixed32, *v, {}};
        return std::nullopt;
    case 2: {
        const auto length = readVarint(data, pos);
        if (!length || *length > data.size() - pos) return std::nullopt;
        const Message run = data.subspan(pos, static_cast<std::size_t>(*length));
        pos += run.size();
        return Value{Value::Kind::bytes, 0, run};
    }
    default: return std::nullopt;  // groups (3, 4) and the unused types 6 and 7
    }
}

} // namespace

std::optional<Value> field(std::uint64_t number, Message message) {
    std::size_t pos = 0;
    while (pos < message.size()) {
        const auto key = readVarint(message, pos);
        if (!key) return std::nullopt;
        auto value = readValue(*key & 7u, message, pos);
        if (!value) return std::nullopt;
        if ((*key >> 3) == number) return value;
    }
    return std::nullopt;
}

std::optional<Message> message(std::span<const std::uint64_t> path, Message message) {
    for (std::uint64_t number : path) {
        const auto value = field(number, message);
        if (!value || value->kind != Value::Kind::bytes) return std::nullopt;
        message = value->bytes;
    }
    return message;
}

std::optional<Message> message(std::initializer_list<std::uint64_t> path, Message message) {
    return Protobuf::message(std::span<const std::uint64_t>(path.begin(), path.size()), message);
}

std::optional<std::uint64_t> varint(std::span<const std::uint64_t> path, Message message) {
    if (path.empty()) return std::nullopt;
    const auto parent = Protobuf::message(path.first(path.size() - 1), message);
    if (!parent) return std::nullopt;
    const auto value = field(path.back(), *parent);
    if (!value || value->kind != Value::Kind::varint) return std::nullopt;
    return value->number;
}

std::optional<std::uint64_t> varint(std::initializer_list<std::uint64_t> path, Message message) {
    return varint(std::span<const std::uint64_t>(path.begin(), path.size()), message);
}

} // namespace tw::Protobuf
