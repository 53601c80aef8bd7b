/*
 * Runs a BatchGroupsRepository against a real batches.json in a temporary directory and checks
 * what ends up on disk. Each test builds its repository through the fixture, which pins the clock
 * and can swap the file writer, then calls load and save and looks at the file, the sequence
 * counters and the errors gathered in the shared reporter. Loading decides whether the existing
 * file has to be set aside, and the next save makes that copy before it writes. The number passed
 * to save orders the lists, so a late call with a lower number must not replace a newer list.
 */
#include "Persistence/BatchGroups/BatchGroupsRepository.h"

#include "Features/TabBar/ProjectsTab/Projects/BatchRecords/BatchGroupList.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/Json.h"
#include "Support/TemporaryDirectory.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

namespace fs = std::filesystem;

constexpr double kNow = 1700000000.7; // set-aside copies are named by the whole second
// The .7 in kNow shows that the time is cut to the second: rounding would give 1700000001 and
// every lookup of this name would miss.
const std::string kSetAside = "batches-unreadable-1700000000.json";

// The result depends on the arguments alone, so a test can call this again with the same n to
// build the expected value. n goes into a different byte of the id and of each member, which keeps
// the three apart for the nonzero values used here.
BatchGroup group(std::uint8_t n, std::string name = "Batch") {
    BatchGroup made;
    made.id.bytes[15] = n;
    made.name = std::move(name);
    UUID a, b;
    a.bytes[0] = n;
    b.bytes[1] = n;
    made.memberIDs = {a, b};
    return made;
}

class BatchGroupsRepositoryTest : public ::testing::Test {
protected:
    // The "Application Support" level is not created by the fixture, so a first save has to make
    // it.
    fs::path file() const { return dir_ / "Application Support" / "batches.json"; }
    fs::path folder() const { return file().parent_path(); }

    // Each call gives a fresh repository on the same path, so a second one sees just what reached
    // the disk. All of them report to the same reporter_, and errors therefore add up within a
    // test.
    BatchGroupsRepository make(BatchGroupsRepository::FileWriter writer = {}) {
        BatchGroupsRepository::Options options;
        options.crashReporter = &reporter_;
        options.now = [] { return Date::fromSecondsSince1970(kNow); };
        options.writeFile = std::move(writer);
        return BatchGroupsRepository(file(), std::move(options));
    }

    // Parses the file directly instead of going through a repository, so the check does not depend
    // on the load and save state under test. A list that cannot be parsed gives an empty vector,
    // which is why the tests compare this with non-empty lists.
    std::vector<BatchGroup> stored() const {
        auto read = readBatchGroupList(test::readTextFile(file()), [] { return std::string("Fallback"); });
        return read ? read->groups : std::vector<BatchGroup>{};
    }

    // The "operation" and code of every error recorded so far.
    std::vector<std::pair<std::string, std::int64_t>> recorded() const {
        std::vector<std::pair<std::string, std::int64_t>> errors;
        for (const Json& entry : reporter_.recentEntries()) {
            if (entry["type"] == "error")
                errors.emplace_back(entry["userInfo"]["operation"].get<std::string>(), entry["code"].get<std::int64_t>());
        }
        return errors;
    }

    test::TemporaryDirectory dir_;
    // Repositories get a raw pointer to this reporter. They are locals of the test bodies, so they
    // are gone before the fixture destroys it.
    CrashReporter reporter_;
};

TEST_F(BatchGroupsRepositoryTest, StartsEmptyAndCreatesItsFolderAndFileOnFirstSave) {
    auto repository = make();
    // A missing file counts as an empty list, not as damage: nothing is to be set aside and no
    // error is recorded.
    EXPECT_TRUE(repository.load().empty());
    EXPECT_FALSE(repository.needsSetAside());
    repository.save({group(1), group(2)}, 1);
    EXPECT_EQ(stored(), (std::vector<BatchGroup>{group(1), group(2)}));
    EXPECT_EQ(make().load(), (std::vector<BatchGroup>{group(1), group(2)}));
    EXPECT_TRUE(recorded().empty());
}

TEST_F(BatchGroupsRepositoryTest, DropsAndCountsABrokenEntryAndCopiesTheFileAsideBeforeReplacingIt) {
    // The middle entry has nothing but an id. A missing name alone would not drop it, as the last
    // test here shows.
    const std::string original = "[" + group(1).toJson().dump() + R"(,{"id":"00000000-0000-0000-0000-000000000002"},)" +
                                 group(3).toJson().dump() + "]";
    test::writeTextFile(file(), original);
    auto repository = make();
    EXPECT_EQ(repository.load(), (std::vector<BatchGroup>{group(1), group(3)}));
    ASSERT_EQ(reporter_.recentEntries().size(), 1u);
    EXPECT_EQ(reporter_.recentEntries()[0]["userInfo"]["droppedEntries"], "1");
    // Loading just raises the flag and leaves the file alone; the copy is made by the save below,
    // which then clears it.
    EXPECT_TRUE(repository.needsSetAside());

    repository.save({group(1)}, 1);
    EXPECT_EQ(test::readTextFile(folder() / kSetAside), original);
    EXPECT_EQ(stored(), std::vector<BatchGroup>{group(1)});
    EXPECT_FALSE(repository.needsSetAside());
}

TEST_F(BatchGroupsRepositoryTest, AFileThatIsNotAListLoadsEmptyAndIsKeptAside) {
    // The three texts are no JSON at all, valid JSON of the wrong type, and a list that breaks
    // off.
    for (const std::string text : {"not json", R"({"id": 1})", "[1,"}) {
        // Clears the copy left by the previous round. Otherwise the plain name would be taken, the
        // new copy would get a counter, and the check below would read the old text.
        fs::remove_all(folder());
        test::writeTextFile(file(), text);
        auto repository = make();
        EXPECT_TRUE(repository.load().empty()) << text;
        EXPECT_TRUE(repository.needsSetAside()) << text;
        repository.save({group(4)}, 1);
        EXPECT_EQ(test::readTextFile(folder() / kSetAside), text);
        EXPECT_EQ(stored(), std::vector<BatchGroup>{group(4)});
    }
    // An empty list is a good file.
    fs::remove_all(folder());
    test::writeTextFile(file(), "[]");
    auto repository = make();
    // The reporter already holds the errors of the loop above, so the count is compared with this
    // one and not with zero.
    const auto errorsBefore = recorded().size();
    EXPECT_TRUE(repository.load().empty());
    EXPECT_FALSE(repository.needsSetAside());
    EXPECT_EQ(recorded().size(), errorsBefore);
}

TEST_F(BatchGroupsRepositoryTest, AFileThatCannotBeReadIsMovedAsideNotLost) {
    // A directory where the file should be cannot be read, nor copied: it is moved aside whole.
    test::writeTextFile(file() / "inside.txt", "kept");
    auto repository = make();
    EXPECT_TRUE(repository.load().empty());
    EXPECT_TRUE(repository.needsSetAside());
    repository.save({group(1)}, 1);
    EXPECT_EQ(test::readTextFile(folder() / kSetAside / "inside.txt"), "kept");
    EXPECT_EQ(stored(), std::vector<BatchGroup>{group(1)});
}

TEST_F(BatchGroupsRepositoryTest, ATakenSetAsideNameGetsACounterInsteadOfLosingTheFile) {
    test::writeTextFile(folder() / kSetAside, "an earlier copy");
    test::writeTextFile(file(), "garbage");
    auto repository = make();
    repository.load();
    repository.save({group(1)}, 1);
    EXPECT_EQ(test::readTextFile(folder() / kSetAside), "an earlier copy");
    // The counter starts at 1 and goes before the extension.
    EXPECT_EQ(test::readTextFile(folder() / "batches-unreadable-1700000000-1.json"), "garbage");
    EXPECT_EQ(stored(), std::vector<BatchGroup>{group(1)});
}

TEST_F(BatchGroupsRepositoryTest, AFileThatCannotBeSetAsideIsNeverOverwritten) {
    test::writeTextFile(file(), "garbage");
    // Takes every name the repository may try: n = 0 is the plain name, n = 1 ends in -1, and so
    // on up to the limit.
    for (std::size_t n = 0; n < BatchGroupsRepository::kSetAsideAttempts; ++n) {
        const std::string name = n == 0 ? kSetAside : "batches-unreadable-1700000000-" + std::to_string(n) + ".json";
        test::writeTextFile(folder() / name, "taken");
    }
    auto repository = make();
    repository.load();
    repository.save({group(7)}, 7);
    EXPECT_EQ(test::readTextFile(file()), "garbage");
    EXPECT_EQ(recorded().back(), (std::pair<std::string, std::int64_t>{"batch_groups_save", 5}));
    EXPECT_TRUE(repository.needsSetAside());
    EXPECT_EQ(repository.pendingSequence(), 7u);

    // Once a name is free, the next save keeps the file and writes the newest list.
    fs::remove(folder() / kSetAside);
    // Sequence 6 is below the pending 7, so group(6) is passed over and group(7) is what gets
    // written.
    repository.save({group(6)}, 6);
    EXPECT_EQ(test::readTextFile(folder() / kSetAside), "garbage");
    EXPECT_EQ(stored(), std::vector<BatchGroup>{group(7)});
}

TEST_F(BatchGroupsRepositoryTest, AnOlderListNeverReplacesANewerOne) {
    auto repository = make();
    repository.save({group(5)}, 5);
    repository.save({group(4)}, 4);
    // An equal number is refused as well: after 5 has been written, a list needs at least 6 to
    // replace it.
    repository.save({group(3)}, 5);
    EXPECT_EQ(stored(), std::vector<BatchGroup>{group(5)});
    EXPECT_EQ(repository.lastWrittenSequence(), 5u);
}

TEST_F(BatchGroupsRepositoryTest, AFailedNewestSaveIsWrittenByTheNextSave) {
    // The writer captures this by reference, so clearing it later also changes the writer already
    // inside the repository.
    bool failing = true;
    auto repository = make([&](const fs::path& path, std::string_view text) -> std::expected<void, FileError> {
        if (failing) return std::unexpected(FileError::make(FileErrorCode::noSpace, "write", path, "disk full"));
        return writeFileAtomically(path, text);
    });
    repository.save({group(5)}, 5);
    EXPECT_FALSE(fs::exists(file()));
    // The noSpace error from the writer arrives in the report as code 6.
    EXPECT_EQ(recorded(), (std::vector<std::pair<std::string, std::int64_t>>{{"batch_groups_save", 6}}));

    failing = false;
    repository.save({group(4)}, 4); // arrives late; the pending newer list goes in its place
    EXPECT_EQ(stored(), std::vector<BatchGroup>{group(5)});
    EXPECT_EQ(repository.lastWrittenSequence(), 5u);
    EXPECT_EQ(repository.pendingSequence(), std::nullopt);
}

TEST_F(BatchGroupsRepositoryTest, WhenOnlyTheNewestListFailsTheNewestWritableOneIsWritten) {
    auto repository = make([](const fs::path& path, std::string_view text) -> std::expected<void, FileError> {
        // Failure depends on the text, and the group's name is part of it, so list 5 fails on
        // every attempt while the others go through.
        if (text.find("unwritable") != std::string_view::npos)
            return std::unexpected(FileError::make(FileErrorCode::ioFailure, "write", path, "refused"));
        return writeFileAtomically(path, text);
    });
    repository.save({group(5, "unwritable")}, 5);
    // The pending 5 is tried first and fails again; 4 is then written because nothing newer is on
    // disk yet.
    repository.save({group(4)}, 4);
    EXPECT_EQ(stored(), std::vector<BatchGroup>{group(4)});
    EXPECT_EQ(repository.pendingSequence(), 5u); // still newer than the file; tried again next time
    EXPECT_EQ(recorded().size(), 2u);             // both attempts at 5

    // 6 is newer than the pending 5, so once it is written the older list is dropped without ever
    // reaching the disk.
    repository.save({group(6)}, 6);
    EXPECT_EQ(stored(), std::vector<BatchGroup>{group(6)});
    EXPECT_EQ(repository.pendingSequence(), std::nullopt);
}

TEST_F(BatchGroupsRepositoryTest, AFolderThatCannotBeMadeIsRecordedAndTheListKept) {
    // A plain file at the folder's path makes creating the directory fail, before there is any
    // batches.json to write.
    test::writeTextFile(folder(), "a file where the folder should be");
    auto repository = make();
    repository.save({group(1)}, 2);
    EXPECT_EQ(recorded(), (std::vector<std::pair<std::string, std::int64_t>>{{"batch_groups_save", 4}}));
    EXPECT_EQ(repository.pendingSequence(), 2u);
    fs::remove(folder());
    repository.save({}, 1); // stale itself, but it retries the pending list
    EXPECT_EQ(stored(), std::vector<BatchGroup>{group(1)});
}

TEST_F(BatchGroupsRepositoryTest, AGroupWithoutANameKeepsItsFallbackNameWhenSavedAgain) {
    Json entry = group(1).toJson();
    entry.erase("name");
    test::writeTextFile(file(), "[" + entry.dump() + "]");
    auto repository = make();
    const auto loaded = repository.load();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].name, BatchGroup::localizedFallbackName());
    // A missing name is filled in and does not count as damage, so no copy of the file is needed.
    EXPECT_FALSE(repository.needsSetAside());
    repository.save(loaded, 1);
    EXPECT_EQ(make().load(), loaded);
}

} // namespace
} // namespace tw
