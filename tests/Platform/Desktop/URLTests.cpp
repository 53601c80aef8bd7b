#include "Platform/Desktop/MailtoURL.h"
#include "Platform/Desktop/URLOpener.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw {
namespace {

TEST(URLOpenerTest, OnlyWebAndMailLinksAreOpenable) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"https://tintwell.app/privacy", true},
        {"HTTPS://tintwell.app", true},
        {"mailto:support@tintwell.app?subject=Hi", true},
        {"http://tintwell.app", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"tintwell.app", false},
        {"https:", false},
        {"https://", false},
        {"https:no-host", false},
        {"mailto:", false},
        {"https://tintwell.app/a b", false},
        {"https://tintwell.app/\n", false},
        {"", false},
    };
    for (const auto& [url, openable] : cases) EXPECT_EQ(isOpenableURL(url), openable) << url;
}

TEST(URLOpenerTest, RefusesBeforeReachingTheDesktop) {
    auto opener = makeDesktopURLOpener();
    EXPECT_EQ(opener->open("file:///etc/passwd"), std::unexpected(URLOpenError::notAllowed));
    // No GUI application in this test: nothing is handed to the desktop.
    EXPECT_EQ(opener->open("https://tintwell.app"), std::unexpected(URLOpenError::noApplication));
}

TEST(MailtoURLTest, EncodesItemsSoTextCannotChangeTheURL) {
    EXPECT_EQ(percentEncoded("a-z_A.Z~09"), "a-z_A.Z~09");
    EXPECT_EQ(percentEncoded("a b&c=d?e#f+g/h%"), "a%20b%26c%3Dd%3Fe%23f%2Bg%2Fh%25");
    EXPECT_EQ(percentEncoded("\n—’"), "%0A%E2%80%94%E2%80%99");

    const std::vector<URLQueryItem> items{{"subject", "Bug & idea"}, {"body", "Line 1\nLine 2"}};
    EXPECT_EQ(mailtoURL("support@tintwell.app", items),
              "mailto:support@tintwell.app?subject=Bug%20%26%20idea&body=Line%201%0ALine%202");
    EXPECT_EQ(mailtoURL("support@tintwell.app", {}), "mailto:support@tintwell.app");
}

TEST(MailtoURLTest, RefusesAddressesThatAreNotAPlainMailbox) {
    for (const char* address : {"", "a@b.c?cc=x@y.z", "a@b.c#x", "a b@c.d", "a@b.c\r\nBcc: x", "<a@b.c>", "a%40b"})
        EXPECT_EQ(mailtoURL(address, {}), std::nullopt) << address;
}

} // namespace
} // namespace tw
