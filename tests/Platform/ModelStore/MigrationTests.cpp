/*
 * Opens a store written at schema version 1 with other schemas and migration plans, and checks
 * what becomes of its data. The fixture writes one Sample to a file in a temporary folder, and
 * each test then opens that same file again. Steps work through a SchemaMigration; when one fails,
 * the open fails with migrationFailed and the file must still open as version 1. Tables that don't
 * fit the requested schema are refused as schemaMismatch.
 */
#include "Platform/ModelStore/ModelContainer.h"
#include "Platform/ModelStore/ModelContext.h"
#include "Support/TemporaryDirectory.h"
#include "TestModels.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tw::test {
namespace {

// Version 2 of the sample schema adds a required "rating".
Schema schemaV2() {
    // The version goes up together with the new attribute. Changed attributes under an unchanged
    // version are refused, as a later test shows.
    Schema schema = sampleSchema(2);
    schema.entities[0].attributes.push_back({"rating", AttributeType::integer});
    return schema;
}

class ModelStoreMigration : public ::testing::Test {
protected:
    // The container and the context are local, so both are released before a test opens the file
    // with another schema.
    void SetUp() override {
        auto v1 = ModelContainer::open(sampleSchema(), ModelConfiguration::atPath(file()));
        ASSERT_TRUE(v1) << v1.error().message;
        ModelContext context(*v1);
        context.insert(stored_);
        ASSERT_TRUE(context.save());
    }

    std::filesystem::path file() const { return folder_ / "migrating.store"; }

    // The step is keyed by the version it starts from, here 1, and gives rows that already exist a
    // rating of 5. It holds the counter by reference, so the caller's variable has to outlive the
    // plan.
    MigrationPlan countingPlan(int& runs) const {
        return MigrationPlan{{{1, [&runs](SchemaMigration& migration) {
                                   ++runs;
                                   return migration.addAttribute("Sample", {"rating", AttributeType::integer},
                                                                 std::int64_t{5});
                               }}}};
    }

    // Opening with the version 1 schema is a check in itself, since a store already at version 2
    // refuses it as newer. The fetch then shows that the row is unchanged.
    void expectStillVersion1() const {
        auto v1 = ModelContainer::open(sampleSchema(), ModelConfiguration::atPath(file()));
        ASSERT_TRUE(v1) << v1.error().message;
        EXPECT_EQ(ModelContext(*v1).fetch<Sample>(), std::vector<Sample>{stored_});
    }

    TemporaryDirectory folder_{"model-store-migration"};
    // Made once per test, random id included, so the fetched row can be compared with it as a
    // whole.
    Sample stored_ = sample("from version 1");
};

TEST_F(ModelStoreMigration, StepRunsOnceAndKeepsTheData) {
    int runs = 0;
    // The second round passes the same plan to a store that is already at version 2. The step must
    // not run again, so the counter stays at 1.
    for (int open = 0; open < 2; ++open) {
        auto v2 = ModelContainer::open(schemaV2(), ModelConfiguration::atPath(file()), countingPlan(runs));
        ASSERT_TRUE(v2) << v2.error().message;
        // A generic fetch, because the Sample struct has no field for rating.
        auto records = ModelContext(*v2).fetch("Sample");
        ASSERT_TRUE(records);
        ASSERT_EQ(records->size(), 1u);
        EXPECT_EQ(records->front().at("rating"), ModelValue(std::int64_t{5}));
        EXPECT_EQ(records->front().at("name"), ModelValue(stored_.name));
    }
    EXPECT_EQ(runs, 1);

    // The store is at version 2 now; the old schema may not open it.
    auto old = ModelContainer::open(sampleSchema(), ModelConfiguration::atPath(file()));
    ASSERT_FALSE(old);
    EXPECT_EQ(old.error().code, ModelStoreErrorCode::schemaMismatch);
    EXPECT_NE(old.error().reason.find("newer"), std::string::npos);
}

TEST_F(ModelStoreMigration, FailingStepRollsBackAndLeavesVersion1) {
    using Step = std::function<std::expected<void, ModelStoreError>(SchemaMigration&)>;
    // The first two changes succeed before the third names a table that doesn't exist. The
    // rollback therefore has an added column and an updated value to undo, not just a failed
    // statement.
    const Step addThenFail = [](SchemaMigration& migration) -> std::expected<void, ModelStoreError> {
        if (auto added = migration.addAttribute("Sample", {"rating", AttributeType::integer}, std::int64_t{5}); !added)
            return added;
        if (auto updated = migration.execute("UPDATE \"Sample\" SET \"rating\" = ?", {std::int64_t{9}}); !updated)
            return updated;
        return migration.execute("UPDATE \"NoSuchTable\" SET x = 1");
    };
    // The exception has to come back from open() as a migrationFailed error with its text in the
    // reason, and the column added before it has to go.
    const Step addThenThrow = [](SchemaMigration& migration) -> std::expected<void, ModelStoreError> {
        (void)migration.addAttribute("Sample", {"rating", AttributeType::integer}, std::int64_t{5});
        throw std::runtime_error("step threw");
    };
    // SQLite refuses to add a NOT NULL column without a default value, so the error comes from the
    // database and the step merely passes it on.
    const Step requiredWithoutDefault = [](SchemaMigration& migration) {
        return migration.addAttribute("Sample", {"rating", AttributeType::integer});
    };
    struct Case {
        const char* label;
        MigrationPlan plan;
        const char* reason;
    };
    // The last two cases fail because of the plan itself: nothing leads on from version 1, or two
    // steps claim it and neither is picked.
    const std::vector<Case> cases = {
        {"step returns an error", {{{1, addThenFail}}}, "no such table: NoSuchTable"},
        {"step throws", {{{1, addThenThrow}}}, "step threw"},
        {"SQLite refuses the step", {{{1, requiredWithoutDefault}}}, "NOT NULL"},
        {"no step for the version", {}, "no step from it"},
        {"two steps for one version", {{{1, addThenFail}, {1, addThenFail}}}, "two steps"},
    };
    for (const auto& c : cases) {
        auto v2 = ModelContainer::open(schemaV2(), ModelConfiguration::atPath(file()), c.plan);
        ASSERT_FALSE(v2) << c.label;
        EXPECT_EQ(v2.error().code, ModelStoreErrorCode::migrationFailed) << c.label;
        EXPECT_NE(v2.error().reason.find(c.reason), std::string::npos) << c.label << ": " << v2.error().reason;
        EXPECT_NE(v2.error().message.find(file().string()), std::string::npos) << c.label;
        EXPECT_NE(v2.error().reason.find("from version 1 to 2"), std::string::npos) << c.label;
        // Every case opens the same file, so this also confirms the starting point of the next
        // one. A rating column left behind would upset the cases that add it again.
        expectStillVersion1();
    }
}

TEST_F(ModelStoreMigration, StepThatForgetsAColumnLeavesAMismatch) {
    // The step reports success but adds nothing. The error is therefore schemaMismatch and not
    // migrationFailed: it comes from comparing the tables with the schema, not from the step.
    const MigrationPlan plan{{{1, [](SchemaMigration&) { return std::expected<void, ModelStoreError>{}; }}}};
    auto v2 = ModelContainer::open(schemaV2(), ModelConfiguration::atPath(file()), plan);
    ASSERT_FALSE(v2);
    EXPECT_EQ(v2.error().code, ModelStoreErrorCode::schemaMismatch);
    EXPECT_NE(v2.error().reason.find("no column \"rating\""), std::string::npos) << v2.error().reason;
}

TEST_F(ModelStoreMigration, ChangedSchemaWithoutANewVersionIsAMismatch) {
    Schema changed = sampleSchema();
    // Index 1 follows the order of the fields in Sample's mapping. The version stays at 1, so no
    // migration is called for and the difference in the column has to be noticed by itself.
    changed.entities[0].attributes[1].isOptional = true; // "name"
    auto opened = ModelContainer::open(changed, ModelConfiguration::atPath(file()));
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().code, ModelStoreErrorCode::schemaMismatch);
    EXPECT_NE(opened.error().reason.find("\"name\""), std::string::npos) << opened.error().reason;
}

TEST_F(ModelStoreMigration, StepCanAddAnEntity) {
    const EntityDescription tag{"Tag", {{"label", AttributeType::text, false, true}}};
    Schema v2 = sampleSchema(2);
    v2.entities.push_back(tag);
    // The step and the schema use the same description, so the table created is the one the schema
    // expects. The lambda refers to tag, which must outlive the call to open().
    const MigrationPlan plan{{{1, [&tag](SchemaMigration& migration) { return migration.createEntity(tag); }}}};
    auto opened = ModelContainer::open(v2, ModelConfiguration::atPath(file()), plan);
    ASSERT_TRUE(opened) << opened.error().message;
    ModelContext context(*opened);
    // The apostrophe would end an SQL string literal if the text were pasted into a statement.
    context.insert("Tag", {{"label", std::string("it's")}});
    ASSERT_TRUE(context.save());
    EXPECT_EQ(context.fetchCount("Tag"), 1);
    // The Sample row from version 1 is still there beside the new table.
    EXPECT_EQ(context.fetchCount<Sample>(), 1);
}

} // namespace
} // namespace tw::test
