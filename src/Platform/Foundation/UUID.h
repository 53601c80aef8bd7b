#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// A 128-bit identifier. Read in any letter case, written upper-case canonical
// (8-4-4-4-12), as stored records and other programs expect.
struct UUID {
    std::array<std::uint8_t, 16> bytes{};

    // A random version-4 identifier from the system's random source.
    static UUID random();
    // Parses the canonical 36-character form in any letter case; anything else gives no value.
    static std::optional<UUID> fromString(std::string_view text);

    std::string uuidString() const;
    bool isNil() const;

    friend auto operator<=>(const UUID&, const UUID&) = default;
    friend bool operator==(const UUID&, const UUID&) = default;
};

} // namespace tw

template <>
struct std::hash<tw::UUID> {
    std::size_t operator()(const tw::UUID& id) const noexcept;
};
