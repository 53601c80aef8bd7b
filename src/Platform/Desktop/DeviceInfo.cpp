#include "Platform/Desktop/DeviceInfo.h"

#include "Platform/Foundation/FileIO.h"

#include <cstring>
#include <sys/utsname.h>

namespace tw {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at the start of text, 0 when malformed.
std::size_t sequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

std::string unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

} // namespace

std::string sanitizedUTF8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t length = sequenceLength(bytes);
        if (length == 0) {
            out += kReplacement;
            bytes.remove_prefix(1);
        } else {
            out += bytes.substr(0, length);
            bytes.remove_prefix(length);
        }
    }
    return out;
}

std::string prettyName(std::string_view osRelease) {
    constexpr std::string_view key = "PRETTY_NAME=";
    while (!osRelease.empty()) {
        const auto end = osRelease.find('\n');
        std::string_view line = osRelease.substr(0, end);
        if (line.starts_with(key)) return unquoted(line.substr(key.size()));
        if (end == std::string_view::npos) break;
        osRelease.remove_prefix(end + 1);
    }
    return {};
}

std::string hardwareModelIdentifier() {
    utsname info{};
    if (::uname(&info) != 0) return {};
    return sanitizedUTF8(std::string_view(info.machine, ::strnlen(info.machine, sizeof info.machine)));
}

std::string operatingSystemVersion() {
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        if (auto text = readTextFile(file)) {
            if (auto name = prettyName(*text); !name.empty()) return sanitizedUTF8(name);
        }
    }
    utsname info{};
    if (::uname(&info) != 0) return {};
    return sanitizedUTF8(std::string(info.sysname) + " " + info.release);
}

} // namespace tw
