#include "Features/TabBar/Settings/ProductLinks.h"

namespace tw {

ProductLinks ProductLinks::fromBundle(const Bundle& bundle) {
    const auto read = [&](std::string_view key) { return bundle.infoString(key).value_or(std::string()); };
    return {read(supportMailboxKey), read(websiteKey), read(appStorePageKey), read(instagramPageKey)};
}

const ProductLinks& ProductLinks::main() {
    static const ProductLinks links = fromBundle(Bundle::main());
    return links;
}

std::optional<std::string> ProductLinks::websitePage(std::string_view path) const {
    if (website.empty()) return std::nullopt;
    std::string base = website;
    // "https://example.com/" and "https://example.com" name the same site.
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + std::string(path);
}

} // namespace tw
