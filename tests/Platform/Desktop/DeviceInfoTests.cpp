#include "Platform/Desktop/DeviceInfo.h"
#include "Platform/Desktop/Haptics.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw {
namespace {

TEST(DeviceInfoTest, MalformedUTF8IsReplaced) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"x86_64", "x86_64"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        {"a\xFFz", "a\xEF\xBF\xBDz"},
        {"\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD"},         // truncated sequence
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},         // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // surrogate
        {"\xF0\x9F\x8E\x9B", "\xF0\x9F\x8E\x9B"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(sanitizedUTF8(in), out);
}

TEST(DeviceInfoTest, PrettyNameFromOsRelease) {
    EXPECT_EQ(prettyName("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n"),
              "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(prettyName("PRETTY_NAME=Plain"), "Plain");
    EXPECT_EQ(prettyName("NAME=Debian\n"), "");
}

TEST(DeviceInfoTest, ReportsThisMachine) {
    EXPECT_FALSE(hardwareModelIdentifier().empty());
    EXPECT_FALSE(operatingSystemVersion().empty());
    EXPECT_FALSE(DesktopHaptics::isAvailable());
}

} // namespace
} // namespace tw
