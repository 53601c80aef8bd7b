/*
 * Tests how a user ID is created, stored in a keychain and read again, including deletion, failure
 * and simultaneous first reads. Most tests use a fake keychain that counts writes and can be told
 * to fail, while the restart test uses a real file. An incrementing UUID source makes visible
 * which ID was generated when.
 */
#include "FakeKeychain.h"

#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Dependencies/UUIDGenerator.h"
#include "Platform/Desktop/FileKeychain.h"
#include "Support/TemporaryDirectory.h"
#include "UI/Core/User.h"

#include <gtest/gtest.h>

#include <barrier>
#include <set>
#include <thread>
#include <vector>

namespace tw {
namespace {

// Runs the body with IDs that count up from zero, so a second generated ID differs from the first
// in a known way.
template <class Body>
void withUUIDs(Body body) {
    withDependencies([](DependencyValues& values) { values.set<UUIDKey>(UUIDGenerator::incrementing()); }, body);
}

const std::string kFirstID = "00000000-0000-0000-0000-000000000000";
const std::string kSecondID = "00000000-0000-0000-0000-000000000001";

TEST(UserTest, MakesTheIdOnceAndKeepsItAcrossRestarts) {
    test::TemporaryDirectory home;
    const auto file = home / "Keychain.json";
    withUUIDs([&] {
        const User first(std::make_shared<FileKeychain>(file));
        // The ID is in the file before userID is called, so constructing the User has already
        // stored it.
        EXPECT_EQ(FileKeychain(file).string("userIdKey").value(), kFirstID);
        EXPECT_EQ(first.userID(), kFirstID);
        EXPECT_EQ(first.userID(), kFirstID);
        // A new process: a new keychain object over the same store.
        const User afterRestart(std::make_shared<FileKeychain>(file));
        // Had the restart generated a new ID, it would be the second one in the sequence.
        EXPECT_EQ(afterRestart.userID(), kFirstID);
    });
}

TEST(UserTest, LiveIdsAreRandomUpperCaseUUIDs) {
    // Built outside withUUIDs, so the ID comes from the default source.
    const User user(std::make_shared<test::FakeKeychain>());
    const std::string id = user.userID();
    ASSERT_TRUE(UUID::fromString(id));
    // Parsing accepts the ID and writing it out again gives the same text, so it was already in
    // the standard spelling.
    EXPECT_EQ(UUID::fromString(id)->uuidString(), id);
}

TEST(UserTest, ADeletedItemIsMadeAgain) {
    auto keychain = std::make_shared<test::FakeKeychain>();
    withUUIDs([&] {
        const User user(keychain);
        ASSERT_TRUE(keychain->remove("userIdKey"));
        // The first ID was used up by the constructor, so getting the second proves that the read
        // made a new one rather than returning a remembered copy.
        EXPECT_EQ(user.userID(), kSecondID);
        EXPECT_EQ(keychain->item("userIdKey"), kSecondID);
    });
}

TEST(UserTest, WritesOnlyNewNonEmptyIds) {
    auto keychain = std::make_shared<test::FakeKeychain>();
    withUUIDs([&] {
        const User user(keychain);
        // The one write so far is the constructor storing the first ID.
        ASSERT_EQ(keychain->writes(), 1);
        user.setUserID("");
        // Setting the ID already stored is skipped, as is the empty one above, so the count does
        // not move.
        user.setUserID(kFirstID);
        EXPECT_EQ(keychain->writes(), 1);
        user.setUserID("another");
        EXPECT_EQ(keychain->writes(), 2);
        EXPECT_EQ(user.userID(), "another");
    });
}

TEST(UserTest, AFailingKeychainGivesTheEmptyId) {
    auto keychain = std::make_shared<test::FakeKeychain>();
    // The failure is set before the User exists, so construction has to survive it too.
    keychain->failure = KeychainError::unavailable;
    const User user(keychain);
    EXPECT_EQ(user.userID(), "");
    keychain->failure.reset();
    // The empty ID was not kept: once the keychain works, the next read makes a real one.
    EXPECT_FALSE(user.userID().empty());
}

TEST(UserTest, CallersRacingOnTheFirstReadGetOneId) {
    constexpr int kCallers = 8;
    for (int round = 0; round < 20; ++round) {
        auto keychain = std::make_shared<test::FakeKeychain>();
        const KeychainWrapper wrapper("userIdKey", keychain);
        // The barrier holds the threads until all eight have arrived, so their first reads overlap
        // as closely as possible. Repeated rounds with a fresh keychain give a rare interleaving
        // more chances to show.
        std::barrier start(kCallers);
        std::vector<std::string> seen(kCallers);
        std::vector<std::jthread> callers;
        for (int i = 0; i < kCallers; ++i)
            callers.emplace_back([&, i] {
                start.arrive_and_wait();
                // Each thread writes its own element of a vector that is already full size, so no
                // lock is needed.
                seen[static_cast<std::size_t>(i)] = wrapper.value();
            });
        // Destroying a jthread joins it, so the results are complete before they are read.
        callers.clear();
        EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), 1u);
        EXPECT_EQ(keychain->writes(), 1);
    }
}

TEST(KeychainWrapperTest, EqualByKeyAlone) {
    const KeychainWrapper a("userIdKey", std::make_shared<test::FakeKeychain>());
    const KeychainWrapper b("userIdKey", std::make_shared<test::FakeKeychain>());
    // Comparing needs only the key, so a wrapper without a keychain can take part.
    const KeychainWrapper c("otherKey", nullptr);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

} // namespace
} // namespace tw
