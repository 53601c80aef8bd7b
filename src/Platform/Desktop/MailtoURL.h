#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace tw {

struct URLQueryItem {
    std::string name;
    std::string value;
};

// Percent-encodes UTF-8 text for a URL component: everything but the
// unreserved characters (letters, digits, "-", ".", "_", "~") becomes %XX with
// upper-case hex digits, so no "&", "=", "?" or "#" of the text can change the
// URL's structure.
std::string percentEncoded(std::string_view text);

// "mailto:<address>?name=value&..." with the items in the given order. No value
// when the address is empty or is not a plain mailbox (white space, control
// characters, or one of ? # / % " < > \ would let it add headers or parts).
std::optional<std::string> mailtoURL(std::string_view address, std::span<const URLQueryItem> queryItems);

} // namespace tw
