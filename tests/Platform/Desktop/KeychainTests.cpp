#include "FakeKeychain.h"

#include "Platform/Desktop/FallbackKeychain.h"
#include "Platform/Desktop/FileKeychain.h"
#include "Platform/Desktop/SystemKeychain.h"
#include "Support/TemporaryDirectory.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tw {
namespace {

namespace fs = std::filesystem;

TEST(FileKeychainTest, KeepsTextsAcrossInstancesInAUserOnlyFile) {
    test::TemporaryDirectory home;
    const fs::path file = home / "Keychain" / "Keychain.json";
    {
        FileKeychain keychain(file);
        EXPECT_EQ(keychain.string("userIdKey").value(), std::nullopt);
        ASSERT_TRUE(keychain.set("first", "userIdKey"));
        ASSERT_TRUE(keychain.set("other \"quoted\" ✓", "second"));
        ASSERT_TRUE(keychain.set("replaced", "userIdKey"));
    }
    FileKeychain reopened(file);
    EXPECT_EQ(reopened.string("userIdKey").value(), std::optional<std::string>{"replaced"});
    EXPECT_EQ(reopened.string("second").value(), std::optional<std::string>{"other \"quoted\" ✓"});
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(file.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);

    ASSERT_TRUE(reopened.remove("userIdKey"));
    EXPECT_TRUE(reopened.remove("never stored"));
    EXPECT_EQ(reopened.string("userIdKey").value(), std::nullopt);
    EXPECT_EQ(reopened.string("second").value(), std::optional<std::string>{"other \"quoted\" ✓"});
}

TEST(FileKeychainTest, UnreadableFileFailsAndIsMovedAsideNotOverwritten) {
    test::TemporaryDirectory home;
    const fs::path file = home / "Keychain.json";
    test::writeTextFile(file, "not json {");
    FileKeychain keychain(file);
    EXPECT_EQ(keychain.string("userIdKey"), std::unexpected(KeychainError::failed));
    ASSERT_TRUE(keychain.set("fresh", "userIdKey"));
    EXPECT_EQ(test::readTextFile(home / "Keychain.json.corrupt"), "not json {");
    EXPECT_EQ(keychain.string("userIdKey").value(), std::optional<std::string>{"fresh"});
}

TEST(FallbackKeychainTest, UsesTheFileOnlyWhileTheKeyringFails) {
    auto keyring = std::make_shared<test::FakeKeychain>();
    auto file = std::make_shared<test::FakeKeychain>();
    FallbackKeychain keychain(keyring, file);

    keyring->failure = KeychainError::unavailable;
    ASSERT_TRUE(keychain.set("while away", "userIdKey"));
    EXPECT_EQ(file->item("userIdKey"), "while away");
    EXPECT_EQ(keychain.string("userIdKey").value(), std::optional<std::string>{"while away"});

    // Back again: the file's copy is still found, and a write moves it to the keyring.
    keyring->failure.reset();
    EXPECT_EQ(keychain.string("userIdKey").value(), std::optional<std::string>{"while away"});
    ASSERT_TRUE(keychain.set("kept", "userIdKey"));
    EXPECT_EQ(keyring->item("userIdKey"), "kept");
    EXPECT_EQ(file->item("userIdKey"), std::nullopt);
    EXPECT_EQ(keychain.string("userIdKey").value(), std::optional<std::string>{"kept"});

    ASSERT_TRUE(keychain.remove("userIdKey"));
    EXPECT_EQ(keychain.string("userIdKey").value(), std::nullopt);
}

TEST(FallbackKeychainTest, ReportsFailureWhenBothFail) {
    auto keyring = std::make_shared<test::FakeKeychain>();
    auto file = std::make_shared<test::FakeKeychain>();
    keyring->failure = KeychainError::unavailable;
    file->failure = KeychainError::failed;
    FallbackKeychain keychain(keyring, file);
    EXPECT_FALSE(keychain.set("lost", "userIdKey"));
    EXPECT_FALSE(keychain.string("userIdKey"));
}

TEST(DesktopKeyringTest, IsUnavailableWithoutAnApplicationObject) {
    auto keyring = makeDesktopKeyring("app.tintwell.tests");
    EXPECT_EQ(keyring->string("userIdKey"), std::unexpected(KeychainError::unavailable));
    EXPECT_EQ(keyring->set("id", "userIdKey"), std::unexpected(KeychainError::unavailable));
}

} // namespace
} // namespace tw
