#include "App/Root/ImportURL.h"

#include <algorithm>
#include <cctype>

namespace tw {

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// The host of "scheme://[user@]host[:port][/path][?query][#fragment]"; none without an authority.
std::optional<std::string_view> hostOf(std::string_view rest) {
    if (!rest.starts_with("//")) return std::nullopt;
    std::string_view authority = rest.substr(2);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) authority = authority.substr(0, colon);
    if (authority.empty()) return std::nullopt;
    return authority;
}

} // namespace

bool isImportURL(std::string_view url, const std::optional<std::string>& bundleIdentifier) {
    if (!bundleIdentifier || bundleIdentifier->empty()) return false;
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    if (lowered(url.substr(0, colon)) != lowered(*bundleIdentifier)) return false;
    const auto host = hostOf(url.substr(colon + 1));
    return host && *host == "import";
}

} // namespace tw
