#include "Platform/Desktop/MailtoURL.h"

#include <algorithm>
#include <cctype>

namespace tw {

namespace {

bool isUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

bool isPlainMailbox(std::string_view address) {
    constexpr std::string_view forbidden = "?#/%\"<>\\";
    return !address.empty() && std::none_of(address.begin(), address.end(), [&](unsigned char c) {
        return c <= 0x20 || c == 0x7F || forbidden.find(static_cast<char>(c)) != std::string_view::npos;
    });
}

} // namespace

std::string percentEncoded(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (isUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::optional<std::string> mailtoURL(std::string_view address, std::span<const URLQueryItem> queryItems) {
    if (!isPlainMailbox(address)) return std::nullopt;
    std::string url = "mailto:";
    url += address;
    char separator = '?';
    for (const auto& item : queryItems) {
        url += separator;
        url += percentEncoded(item.name);
        url += '=';
        url += percentEncoded(item.value);
        separator = '&';
    }
    return url;
}

} // namespace tw
