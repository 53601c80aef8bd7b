#pragma once

#include "Platform/Foundation/Bundle.h"

#include <optional>
#include <string>
#include <string_view>

namespace tw {

// The product's outside addresses: the support mailbox, the website, the app's
// store page and its Instagram page. They are product settings kept in the
// bundle's information dictionary, so a build changes them without touching
// code. An absent or empty entry means the product has no such address, and
// whatever would open it does nothing.
struct ProductLinks {
    static constexpr std::string_view supportMailboxKey = "TWSupportMailbox";
    static constexpr std::string_view websiteKey = "TWWebsiteURL";
    static constexpr std::string_view appStorePageKey = "TWAppStoreURL";
    static constexpr std::string_view instagramPageKey = "TWInstagramURL";

    std::string supportMailbox;
    std::string website;
    std::string appStorePage;
    std::string instagramPage;

    static ProductLinks fromBundle(const Bundle& bundle);
    // Of the main bundle, read once per process.
    static const ProductLinks& main();

    // The website's page at `path` ("/privacy-policy"); none without a website.
    std::optional<std::string> websitePage(std::string_view path) const;

    friend bool operator==(const ProductLinks&, const ProductLinks&) = default;
};

// The `productLinks` dependency: the main bundle's addresses; tests get none.
struct ProductLinksKey {
    using Value = ProductLinks;
    static constexpr std::string_view name = "productLinks";
    static Value liveValue() { return ProductLinks::main(); }
    static Value testValue() { return {}; }
};

} // namespace tw
