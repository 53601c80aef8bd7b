/*
 * Tests a model store kept in SQLite, from opening a container to saving and fetching through
 * contexts made on it. An insert stays pending in its context until save writes it to the store,
 * where other contexts and other containers on the same file can see it. Several tests go round
 * the store with a raw SQLite connection, either to check what reached the file or to plant
 * content the store must reject. Failures come back as values carrying a code and a reason, which
 * the tests compare. File-based tests each work in a temporary directory of their own.
 */
#include "Platform/ModelStore/ModelContainer.h"
#include "Platform/ModelStore/ModelContext.h"
#include "Support/TemporaryDirectory.h"
#include "Support/TestFiles.h"
#include "TestModels.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <thread>

namespace tw::test {
namespace {

// Hands the error back instead of failing the test, so that callers expecting a refusal can
// inspect it.
std::expected<ModelContainer, ModelStoreError> openFile(const std::filesystem::path& file, bool allowsSave = true) {
    auto configuration = ModelConfiguration::atPath(file);
    configuration.allowsSave = allowsSave;
    return ModelContainer::open(sampleSchema(), configuration);
}

TEST(ModelStoreContainer, FileStoreKeepsItsRecordsAcrossReopening) {
    TemporaryDirectory folder("model-store");
    const Sample saved = sample("persisted");
    {
        auto container = openFile(folder / "projects.store");
        ASSERT_TRUE(container) << container.error().message;
        ModelContext context(*container);
        context.insert(saved);
        ASSERT_TRUE(context.save());
    }
    // The first container and its context were destroyed at the end of the block, so the record
    // has to come from the file and not from their memory.
    auto reopened = openFile(folder / "projects.store");
    ASSERT_TRUE(reopened) << reopened.error().message;
    EXPECT_EQ(ModelContext(*reopened).fetch<Sample>(), std::vector<Sample>{saved});

    // A second connection, read-only by default, sees what is really in the file. WAL mode and
    // user_version both persist there, so they show what the store set and not a default of this
    // connection.
    SQLite::Database raw(folder / "projects.store");
    EXPECT_EQ(raw.execAndGet("PRAGMA journal_mode").getString(), "wal");
    EXPECT_EQ(raw.execAndGet("PRAGMA user_version").getInt(), 1);
    EXPECT_EQ(raw.execAndGet("SELECT id FROM Sample").getString(), saved.id.uuidString());
}

TEST(ModelStoreContainer, ReadOnlyContainerReadsButRefusesSaves) {
    TemporaryDirectory folder("model-store");
    const Sample saved = sample("read me");
    {
        auto container = openFile(folder / "ro.store");
        ASSERT_TRUE(container);
        ModelContext context(*container);
        context.insert(saved);
        ASSERT_TRUE(context.save());
    }
    // The file has to exist already: a read-only open does not create one, as the missing-file
    // case further down checks.
    auto readOnly = openFile(folder / "ro.store", false);
    ASSERT_TRUE(readOnly) << readOnly.error().message;
    ModelContext context(*readOnly);
    EXPECT_EQ(context.fetch<Sample>(), std::vector<Sample>{saved});
    context.insert(sample("refused"));
    auto refused = context.save();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, ModelStoreErrorCode::ioError);
    // The refused insert is not counted; only the record saved earlier is.
    EXPECT_EQ(context.fetchCount<Sample>(), 1);
}

TEST(ModelStoreContainer, InMemoryContainersAreIndependent) {
    // Both containers get the same name on purpose: the name must not make them share one store.
    auto first = ModelContainer::open(sampleSchema(), ModelConfiguration::inMemory("same name"));
    auto second = ModelContainer::open(sampleSchema(), ModelConfiguration::inMemory("same name"));
    ASSERT_TRUE(first && second);
    ModelContext context(*first);
    context.insert(sample("only in the first"));
    ASSERT_TRUE(context.save());
    EXPECT_EQ(ModelContext(*first).fetchCount<Sample>(), 1);
    EXPECT_EQ(ModelContext(*second).fetchCount<Sample>(), 0);

    // A context keeps its in-memory store alive after the container is gone.
    auto opened = ModelContainer::open(sampleSchema(), ModelConfiguration::inMemory("transient"));
    ASSERT_TRUE(opened);
    // Held in an optional so that reset() can destroy the container at a chosen point, while the
    // context made from it lives on.
    std::optional<ModelContainer> transient = std::move(*opened);
    ModelContext survivor(*transient);
    transient.reset();
    survivor.insert(sample("still here"));
    ASSERT_TRUE(survivor.save());
    EXPECT_EQ(survivor.fetchCount<Sample>(), 1);
}

TEST(ModelStoreContainer, FilesThatCannotBeStoresFailCleanly) {
    TemporaryDirectory folder("model-store");
    writeTextFile(folder / "not-a-folder", "plain file");
    // 4096 bytes of 'x' lack the header that every SQLite database starts with.
    writeTextFile(folder / "garbage.store", std::string(4096, 'x'));
    writeTextFile(folder / "foreign.store", "");
    {
        // Without the create flag the file must already exist, hence the empty one written above;
        // SQLite takes a zero-length file as an empty database. The new table makes it a valid
        // database whose user_version is still 0.
        SQLite::Database foreign(folder / "foreign.store", SQLite::OPEN_READWRITE);
        foreign.exec("CREATE TABLE other (a TEXT)");
    }
    struct Case {
        const char* label;
        std::filesystem::path file;
        ModelStoreErrorCode code;
        // A part of the expected reason, searched for below, so the full text may say more.
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"parent is a regular file", folder / "not-a-folder" / "x.store", ModelStoreErrorCode::openFailed,
         "unable to open database file"},
        {"parent folder missing", folder / "missing" / "x.store", ModelStoreErrorCode::openFailed,
         "unable to open database file"},
        {"not a database", folder / "garbage.store", ModelStoreErrorCode::corrupt, "file is not a database"},
        {"another program's database", folder / "foreign.store", ModelStoreErrorCode::schemaMismatch,
         "tables but no schema version"},
        {"read-only open of a missing file", folder / "absent.store", ModelStoreErrorCode::openFailed,
         "unable to open database file"},
    };
    for (const auto& c : cases) {
        // The label also picks the mode: one containing "read-only" opens with allowsSave false,
        // the others with true. Rewording that label would change what its case tests.
        auto opened = openFile(c.file, std::string(c.label).find("read-only") == std::string::npos);
        ASSERT_FALSE(opened) << c.label;
        EXPECT_EQ(opened.error().code, c.code) << c.label << ": " << opened.error().message;
        EXPECT_EQ(opened.error().store, c.file.string()) << c.label;
        EXPECT_NE(opened.error().message.find(c.file.string()), std::string::npos) << c.label;
        EXPECT_NE(opened.error().reason.find(c.reason), std::string::npos) << c.label << ": " << opened.error().reason;
    }
    // A failed open must leave the disk as it was: the garbage file keeps its bytes and the absent
    // file is not created.
    EXPECT_EQ(readTextFile(folder / "garbage.store"), std::string(4096, 'x'));
    EXPECT_FALSE(std::filesystem::exists(folder / "absent.store"));
}

TEST(ModelStoreContainer, ValueAnotherProgramStoredThatIsNoUuidIsCorrupt) {
    TemporaryDirectory folder("model-store");
    {
        auto container = openFile(folder / "tampered.store");
        ASSERT_TRUE(container);
        ModelContext context(*container);
        context.insert(sample("tampered"));
        ASSERT_TRUE(context.save());
    }
    {
        SQLite::Database raw(folder / "tampered.store", SQLite::OPEN_READWRITE);
        // There is no WHERE clause, which is fine as the table holds a single row.
        raw.exec("UPDATE Sample SET presetId = 'not-a-uuid'");
    }
    // Opening still succeeds, because the bad value only comes to light when fetch reads the row.
    auto container = openFile(folder / "tampered.store");
    ASSERT_TRUE(container);
    auto fetched = ModelContext(*container).fetch<Sample>();
    ASSERT_FALSE(fetched);
    EXPECT_EQ(fetched.error().code, ModelStoreErrorCode::corrupt);
    EXPECT_NE(fetched.error().reason.find("\"presetId\" holds \"not-a-uuid\""), std::string::npos);
}

TEST(ModelStoreContainer, InvalidSchemasAreRefused) {
    // Each entry breaks a different rule. In order: a leading number of 0, no entities, a quote in
    // an entity name, a space in an attribute name, the name _pk, two names differing only in
    // case, which SQLite treats as the same column, and two attributes that both set the last
    // flag.
    const std::vector<Schema> schemas = {
        Schema{0, {Sample::entity().description()}},
        Schema{1, {}},
        Schema{1, {EntityDescription{"Bad\"Name", {{"a", AttributeType::text}}}}},
        Schema{1, {EntityDescription{"E", {{"a b", AttributeType::text}}}}},
        Schema{1, {EntityDescription{"E", {{"_pk", AttributeType::integer}}}}},
        Schema{1, {EntityDescription{"E", {{"a", AttributeType::text}, {"A", AttributeType::text}}}}},
        Schema{1, {EntityDescription{"E", {{"a", AttributeType::text, false, true}, {"b", AttributeType::text, false, true}}}}},
    };
    for (const auto& schema : schemas) {
        // In memory, so a refusal can only come from the schema and not from a file.
        auto opened = ModelContainer::open(schema, ModelConfiguration::inMemory());
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.error().code, ModelStoreErrorCode::schemaMismatch) << opened.error().reason;
    }
}

// Each thread saves on its own contexts; the busy timeout lets the second
// writer wait for the first instead of failing.
void saveFromTwoThreads(const ModelContainer& container) {
    constexpr int kPerThread = 40;
    // Each thread appends only to its own slot, so no lock is needed; the slots are read after
    // both joins.
    std::vector<std::string> failures[2];
    auto writer = [&](int index) {
        for (int i = 0; i < kPerThread; ++i) {
            // A new context on every round, so the threads share the container but never a
            // context.
            ModelContext context(container);
            context.insert(sample("thread " + std::to_string(index) + " #" + std::to_string(i)));
            if (auto saved = context.save(); !saved)
                failures[index].push_back(saved.error().message);
            (void)context.fetchCount<Sample>();
        }
    };
    // The lambda refers to locals of this function, so both threads must be joined before it
    // returns.
    std::thread first(writer, 0), second(writer, 1);
    first.join();
    second.join();
    // The message is built only when the check fails, so at least one list has an entry and
    // front() is never called on an empty one.
    EXPECT_TRUE(failures[0].empty() && failures[1].empty())
        << (failures[0].empty() ? failures[1].front() : failures[0].front());
    // Expects exactly 2 * 40 = 80 records, so the store passed in must start empty.
    EXPECT_EQ(ModelContext(container).fetchCount<Sample>(), 2 * kPerThread);
}

TEST(ModelStoreContainer, ConcurrentSavesFromTwoThreadsBothLand) {
    TemporaryDirectory folder("model-store");
    auto file = openFile(folder / "shared.store");
    ASSERT_TRUE(file) << file.error().message;
    saveFromTwoThreads(*file);

    // The same run on a separate in-memory store, which starts empty as the count requires.
    auto memory = ModelContainer::open(sampleSchema(), ModelConfiguration::inMemory("shared"));
    ASSERT_TRUE(memory);
    saveFromTwoThreads(*memory);
}

TEST(ModelStoreContainer, TwoContainersOnOneFileSeeEachOthersSaves) {
    TemporaryDirectory folder("model-store");
    auto first = openFile(folder / "twice.store");
    // Both containers are open before anything is saved, so the second has to notice a change made
    // after it was opened.
    auto second = openFile(folder / "twice.store");
    ASSERT_TRUE(first && second);
    ModelContext context(*first);
    context.insert(sample("written by the first"));
    ASSERT_TRUE(context.save());
    EXPECT_EQ(ModelContext(*second).fetchCount<Sample>(), 1);
}

} // namespace
} // namespace tw::test
