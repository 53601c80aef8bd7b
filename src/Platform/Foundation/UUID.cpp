/*
 * Makes random UUIDs, converts them to and from their 36-character text, and hashes them. Parsing
 * takes either letter case and printing gives upper case, so text may change in a round trip while
 * the bytes do not.
 */
#include "Platform/Foundation/UUID.h"

#include <random>

namespace tw {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isDashPosition(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

} // namespace

UUID UUID::random() {
    // One generator per thread, seeded from the system's entropy source.
    thread_local std::mt19937_64 engine{[] {
        std::random_device device;
        std::seed_seq seq{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seq);
    }()};
    UUID id;
    for (std::size_t i = 0; i < 16; i += 8) {
        const std::uint64_t word = engine();
        for (std::size_t b = 0; b < 8; ++b) id.bytes[i + b] = static_cast<std::uint8_t>(word >> (8 * b));
    }
    // The fixed bits overwrite random ones: 0xA7 in byte 6 becomes 0x47, so the third group of the
    // text starts with 4.
    id.bytes[6] = static_cast<std::uint8_t>((id.bytes[6] & 0x0F) | 0x40); // version 4
    id.bytes[8] = static_cast<std::uint8_t>((id.bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return id;
}

std::optional<UUID> UUID::fromString(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    UUID id;
    std::size_t byte = 0;
    // Each group has an even number of digits, so a pair never straddles a dash. The last pair
    // starts at 34, which keeps i + 1 inside the text, and the 32 digits fill exactly 16 bytes.
    for (std::size_t i = 0; i < 36;) {
        if (isDashPosition(i)) {
            if (text[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        const int hi = hexValue(text[i]);
        const int lo = hexValue(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        id.bytes[byte++] = static_cast<std::uint8_t>((hi << 4) | lo);
        i += 2;
    }
    return id;
}

std::string UUID::uuidString() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < 16; ++i) {
        // These byte indexes put the dashes at text positions 8, 13, 18 and 23, where fromString
        // expects them.
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 0x0F]);
    }
    return out;
}

bool UUID::isNil() const {
    for (auto b : bytes)
        if (b != 0) return false;
    return true;
}

} // namespace tw

std::size_t std::hash<tw::UUID>::operator()(const tw::UUID& id) const noexcept {
    std::uint64_t h = 1469598103934665603ull;
    for (auto b : id.bytes) {
        // Multiplying after each byte makes the result depend on byte order as well as on the
        // bytes.
        h ^= b;
        h *= 1099511628211ull;
    }
    return static_cast<std::size_t>(h);
}
