#include "Platform/Foundation/Base64.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw {
namespace {

TEST(Base64, RoundTripsTheStandardVectors) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {"\xff\xfe", "//4="},
    };
    for (const auto& [plain, coded] : cases) {
        const Bytes bytes(plain.begin(), plain.end());
        EXPECT_EQ(base64::encode(bytes), coded);
        EXPECT_EQ(base64::decode(coded), bytes) << coded;
    }
}

TEST(Base64, RejectsMalformedText) {
    for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9v!A==", "Zg=a", "Zm9"}) EXPECT_FALSE(base64::decode(bad)) << bad;
}

} // namespace
} // namespace tw
