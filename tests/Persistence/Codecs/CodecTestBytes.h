/*
 * Converts between text and the byte buffers the codecs read and write, so tests can state
 * documents as plain strings.
 */
#pragma once

#include "Platform/Foundation/FileIO.h"

#include <optional>
#include <string>
#include <string_view>

namespace tw::test {

inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }
inline std::optional<Bytes> documentOf(std::string_view text) { return bytesOf(text); }
inline std::string textOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

} // namespace tw::test
