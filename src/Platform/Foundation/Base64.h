#pragma once

#include "Platform/Foundation/FileIO.h"

#include <optional>
#include <string>
#include <string_view>

namespace tw::base64 {

// Standard alphabet with '=' padding.
std::string encode(const Bytes& bytes);
// Rejects characters outside the alphabet and bad padding; no whitespace allowed.
std::optional<Bytes> decode(std::string_view text);

} // namespace tw::base64
