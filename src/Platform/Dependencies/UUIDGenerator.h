#pragma once

#include "Platform/Foundation/UUID.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

namespace tw {

// Makes identifiers: `tw::dependency<tw::UUIDKey>()()`.
class UUIDGenerator {
public:
    explicit UUIDGenerator(std::function<UUID()> make) : make_(std::move(make)) {}
    static UUIDGenerator live() { return UUIDGenerator([] { return UUID::random(); }); }
    static UUIDGenerator constant(UUID id) { return UUIDGenerator([id] { return id; }); }
    // 00000000-0000-0000-0000-000000000000, ...-000000000001, ... (safe from any thread).
    static UUIDGenerator incrementing() {
        auto next = std::make_shared<std::atomic<std::uint64_t>>(0);
        return UUIDGenerator([next] { return numbered((*next)++); });
    }
    static UUID numbered(std::uint64_t n) {
        UUID id;
        for (std::size_t b = 0; b < 8; ++b) id.bytes[15 - b] = static_cast<std::uint8_t>(n >> (8 * b));
        return id;
    }

    UUID operator()() const { return make_(); }

private:
    std::function<UUID()> make_;
};

// The `uuid` dependency; in tests it counts up from the nil identifier.
struct UUIDKey {
    using Value = UUIDGenerator;
    static constexpr std::string_view name = "uuid";
    static Value liveValue() { return UUIDGenerator::live(); }
    static Value testValue() { return UUIDGenerator::incrementing(); }
};

} // namespace tw
