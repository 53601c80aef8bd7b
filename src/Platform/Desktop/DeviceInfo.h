#pragma once

#include <string>
#include <string_view>

namespace tw {

// The hardware identifier the kernel reports (uname's machine field, "x86_64"),
// read as UTF-8 up to its first NUL, malformed sequences replaced by U+FFFD.
std::string hardwareModelIdentifier();

// The operating system for support mails: os-release's PRETTY_NAME, else the
// kernel's name and release ("Linux 6.1.0-18-amd64").
std::string operatingSystemVersion();

// Bytes as UTF-8 text: each malformed or truncated sequence becomes U+FFFD.
std::string sanitizedUTF8(std::string_view bytes);

// PRETTY_NAME of an os-release text, unquoted; empty when absent.
std::string prettyName(std::string_view osRelease);

} // namespace tw
