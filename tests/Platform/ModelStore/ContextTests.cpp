/*
 * Checks how a ModelContext queues inserts and removals, and what save() and rollback() make of
 * that queue, against containers opened for each test. Most checks write through one context and
 * read back through another, so they see what reached the store. A queued change has no effect on
 * the store until save() succeeds; a save that fails leaves both the store and the queue as they
 * were, ready for a retry or a rollback. The last two tests open a store at a path in a temporary
 * folder, where a second writer or a limit comes into play.
 */
#include "Platform/ModelStore/ModelContainer.h"
#include "Platform/ModelStore/ModelContext.h"
#include "TestModels.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <limits>

namespace tw::test {
namespace {

// Hands out a copy of the container inside the expected, which itself ends with this call, so the
// in-memory rows have to stay reachable through copies.
ModelContainer openMemory() {
    auto container = ModelContainer::open(sampleSchema(), ModelConfiguration::inMemory("context"));
    EXPECT_TRUE(container) << container.error().message;
    return *container;
}

// Reads through a context of its own, so changes queued elsewhere don't show. A failed fetch
// becomes an empty list; the callers expect at least one row, so such a failure can't pass for
// success.
std::vector<Sample> all(const ModelContainer& container) {
    return ModelContext(container).fetch<Sample>().value_or(std::vector<Sample>{});
}

TEST(ModelStoreContext, InsertingTheSameUniqueIdUpdatesTheRowInPlace) {
    auto container = openMemory();
    Sample first = sample("first"), second = sample("second");
    first.note = "will be cleared";
    {
        ModelContext context(container);
        context.insert(first);
        context.insert(second);
        ASSERT_TRUE(context.save());
    }
    // The copy keeps the id, and that is what makes the next insert meet the stored row instead of
    // adding a third. Resetting the note checks that an absent value replaces a stored one too.
    Sample changed = first;
    changed.name = "first, renamed";
    changed.count = 7;
    changed.note.reset();
    {
        ModelContext context(container);
        context.insert(changed);
        ASSERT_TRUE(context.save());
    }
    // One row per id, every attribute replaced (absent ones too), and the row
    // keeps its place in insertion order.
    EXPECT_EQ(all(container), (std::vector<Sample>{changed, second}));

    // Twice in one save: the later wins.
    Sample later = changed;
    // Both inserts below carry the same id, so count goes from 7 to 8 in queue order. The total
    // stays at two rows, this one and "second".
    later.count = 8;
    ModelContext context(container);
    context.insert(changed);
    context.insert(later);
    ASSERT_TRUE(context.save());
    EXPECT_EQ(all(container).front().count, 8);
    EXPECT_EQ(ModelContext(container).fetchCount<Sample>(), 2);
}

TEST(ModelStoreContext, RemovesByUniqueAttributeOrPredicate) {
    auto container = openMemory();
    std::vector<Sample> samples = {sample("a"), sample("b"), sample("c"), sample("d")};
    ModelContext context(container);
    for (const auto& s : samples)
        context.insert(s);
    ASSERT_TRUE(context.save());

    // The typed removal goes by the id of the Sample. The next line makes a Sample with a new
    // random id, so it matches no row.
    context.remove(samples[0]);
    context.remove(sample("never stored")); // not an error: nothing to delete
    // One predicate takes out b and c together. With a removed by its id, samples[3] is the one
    // row left.
    context.remove("Sample", ModelAttribute("name").in({std::string("b"), std::string("c")}));
    ASSERT_TRUE(context.save());
    EXPECT_EQ(all(container), std::vector<Sample>{samples[3]});
}

TEST(ModelStoreContext, SaveIsAllOrNothingAndKeepsTheChangesQueued) {
    auto container = openMemory();
    const Sample kept = sample("kept");
    {
        ModelContext context(container);
        context.insert(kept);
        ASSERT_TRUE(context.save());
    }
    Sample nan = sample("nan");
    // duration is an optional double, so neither its type nor its being set is at issue here: the
    // value itself has to be refused.
    nan.duration = std::numeric_limits<double>::quiet_NaN();
    // The records start out complete and are then spoiled in one place, which the typed insert
    // could not do: a Sample has no way to hold text in count or a key outside its mapping.
    ModelRecord wrongType = Sample::entity().record(sample("typed"));
    wrongType["count"] = std::string("seven");
    ModelRecord extra = Sample::entity().record(sample("extra"));
    extra["extra"] = true;
    struct Case {
        const char* label;
        ModelRecord poison;
        const char* reason;
    };
    // Each reason is a fragment looked for in the error's reason, so the cases are told apart even
    // though they share the code constraintViolation.
    const std::vector<Case> cases = {
        // Reaches SQLite: the earlier insert and delete have already run.
        {"missing required value", {{"id", UUID::random()}, {"name", std::string("no date")}}, "NOT NULL constraint failed"},
        {"value of another type", wrongType, "holds a text value"},
        {"unknown attribute", extra, "has no attribute \"extra\""},
        {"NaN", Sample::entity().record(nan), "holds NaN"},
    };
    for (const auto& c : cases) {
        // The queue is new for each case but the store is shared, so every case relies on the one
        // before it having left just the row "kept".
        ModelContext context(container);
        context.insert(sample("before"));
        // The removal and the insert before it are valid on their own. If either were applied
        // despite the failure, "kept" would be gone or "before" would turn up in the comparison
        // below.
        context.remove(kept);
        context.insert("Sample", c.poison);
        context.insert(sample("after"));
        auto saved = context.save();
        ASSERT_FALSE(saved) << c.label;
        EXPECT_EQ(saved.error().code, ModelStoreErrorCode::constraintViolation) << c.label;
        EXPECT_NE(saved.error().reason.find(c.reason), std::string::npos) << c.label << ": " << saved.error().reason;
        EXPECT_EQ(all(container), std::vector<Sample>{kept}) << c.label;
        EXPECT_TRUE(context.hasChanges()) << c.label;
        // Drops all four queued changes. Without it the next save would run into the same bad
        // record again; with it the save has nothing to write, succeeds, and leaves the store
        // alone.
        context.rollback();
        EXPECT_FALSE(context.hasChanges());
        EXPECT_TRUE(context.save()) << c.label;
        EXPECT_EQ(all(container), std::vector<Sample>{kept}) << c.label;
    }
}

TEST(ModelStoreContext, FetchReadsTheStoreNotQueuedChanges) {
    auto container = openMemory();
    ModelContext context(container);
    // The same context asks before and after the save, so the count going from 0 to 1 comes from
    // the save and not from a change of reader.
    context.insert(sample("queued"));
    EXPECT_EQ(context.fetchCount<Sample>(), 0);
    ASSERT_TRUE(context.save());
    EXPECT_FALSE(context.hasChanges());
    EXPECT_EQ(context.fetchCount<Sample>(), 1);
}

TEST(ModelStoreContext, UnknownEntityAndEntityWithoutUniqueAttribute) {
    const EntityDescription log{"Log", {{"line", AttributeType::text}}};
    auto container = ModelContainer::open(Schema{1, {Sample::entity().description(), log}},
                                          ModelConfiguration::inMemory("entities"));
    ASSERT_TRUE(container) << container.error().message;
    ModelContext context(*container);
    context.insert("Log", {{"line", std::string("one")}});
    context.insert("Log", {{"line", std::string("one")}}); // no unique attribute: a second row
    ASSERT_TRUE(context.save());
    EXPECT_EQ(context.fetchCount("Log"), 2);

    // Removing by record needs a unique attribute to find the row, and Log has none. The refusal
    // comes out of save(), so the result to check is that of the save.
    context.remove("Log", ModelRecord{{"line", std::string("one")}});
    auto refused = context.save();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, ModelStoreErrorCode::invalidPredicate);
    // The refused removal is still queued. Left there, it could make the next save report
    // invalidPredicate when notFound is what is being tested.
    context.rollback();

    context.insert("Missing", {});
    auto missing = context.save();
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, ModelStoreErrorCode::notFound);
    // Neither failed save touched the two Log rows.
    EXPECT_EQ(context.fetchCount("Log"), 2);
}

// A pass record by record sees what a fetch sees, in its order, and one state
// of the store throughout: a save that lands half-way (not held up by the
// pass) shows in neither. A visitor that says stop gets no more.
TEST(ModelStoreContext, FetchEachVisitsOneStateOfTheStoreAndStopsWhenAsked) {
    TemporaryDirectory folder("model-store-each");
    auto container = ModelContainer::open(sampleSchema(), ModelConfiguration::atPath(folder / "each.store"));
    ASSERT_TRUE(container) << container.error().message;
    std::vector<Sample> stored;
    {
        ModelContext context(*container);
        for (int i = 0; i < 5; ++i) {
            // createdAt is i seconds, so the records have distinct dates and the descending order
            // used below is fully determined.
            stored.push_back(sample("s" + std::to_string(i), Date::fromSecondsSinceReferenceDate(i)));
            context.insert(stored.back());
        }
        ASSERT_TRUE(context.save());
    }
    // Newest first gives s4, s3, s2, s1, s0; the predicate drops s2, which leaves four records.
    const FetchDescriptor newestFirst{ModelAttribute("name") != std::string("s2"),
                                      {{"createdAt", SortOrder::descending}}, {}, 0};
    const auto fetched = ModelContext(*container).fetch<Sample>(newestFirst);
    ASSERT_TRUE(fetched);
    ASSERT_EQ(fetched->size(), 4u);

    std::vector<Sample> visited;
    // The nested save happens inside the visitor, so its result is carried out here and checked
    // once the pass has ended.
    std::expected<void, ModelStoreError> landed;
    const auto pass = ModelContext(*container).fetchEach<Sample>(newestFirst, [&](Sample&& record) {
        visited.push_back(std::move(record));
        // Runs once, while the pass stands at s4. It removes s0, which is still to come, and adds
        // "late" at second -1, which would sort last. Either change would alter the end of the
        // visited list if the pass followed the live store.
        if (visited.size() == 1) {
            ModelContext writer(*container);
            writer.remove(stored[0]);
            writer.insert(sample("late", Date::fromSecondsSinceReferenceDate(-1)));
            landed = writer.save();
        }
        return true;
    });
    ASSERT_TRUE(pass) << pass.error().message;
    EXPECT_TRUE(landed) << landed.error().message;
    EXPECT_EQ(visited, *fetched);
    // Five rows less s0 plus "late" is five again.
    EXPECT_EQ(all(*container).size(), 5u); // the save did land

    int seen = 0;
    // ++seen < 2 is true for the first record and false for the second, so the pass ends after two
    // of the five.
    ASSERT_TRUE(ModelContext(*container).fetchEach<Sample>({}, [&](Sample&&) { return ++seen < 2; }));
    EXPECT_EQ(seen, 2);
}

// A limit on the store's pages makes a save that needs room fail as a full
// disk does, on connections already open; raising it lets the same save in.
// A disk marked full refuses even a change made in place.
TEST(ModelStoreContext, AStoreAtItsLimitsRefusesASaveAsFullUntilRaised) {
    TemporaryDirectory folder("model-store-limits");
    auto limits = std::make_shared<StoreLimits>();
    ModelConfiguration configuration = ModelConfiguration::atPath(folder / "limited.store");
    // The configuration and the test share one StoreLimits object. Changes made to it later reach
    // the open container without opening it again.
    configuration.limits = limits;
    auto container = ModelContainer::open(sampleSchema(), configuration);
    ASSERT_TRUE(container) << container.error().message;
    const Sample small = sample("small");
    // The lambda gives the setup its own context, which is gone before any limit is set.
    ASSERT_TRUE([&] {
        ModelContext context(*container);
        context.insert(small);
        return context.save();
    }());

    limits->maxPageCount = 1; // no page beyond what the store has
    Sample large = sample("large");
    // 64 KiB of text doesn't fit in the pages the store already has, so this insert has to make
    // the store grow.
    large.note = std::string(64 * 1024, 'n');
    ModelContext context(*container);
    context.insert(large);
    const auto refused = context.save();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, ModelStoreErrorCode::full);
    EXPECT_NE(refused.error().reason.find("database or disk is full"), std::string::npos) << refused.error().reason;
    EXPECT_EQ(all(*container).size(), 1u);

    // Zero lifts the limit. The context still holds the large record from the refused save, so
    // calling save() again is enough.
    limits->maxPageCount = 0;
    ASSERT_TRUE(context.save());
    EXPECT_EQ(all(*container).size(), 2u);

    limits->diskFull = true;
    Sample renamed = small;
    // The id is that of the stored row and just count changes, from 0 to 9. Such an update needs
    // no further page, so it takes diskFull to refuse it.
    renamed.count = 9;
    ModelContext inPlace(*container);
    inPlace.insert(renamed);
    const auto full = inPlace.save();
    ASSERT_FALSE(full);
    EXPECT_EQ(full.error().code, ModelStoreErrorCode::full);
    limits->diskFull = false;
    ASSERT_TRUE(inPlace.save());
    // The updated row keeps its place in insertion order, so "small" is still at the front.
    EXPECT_EQ(all(*container).front().count, 9);
}

} // namespace
} // namespace tw::test
