/*
 * Runs fetch descriptors against five known records and compares the names that come back, in
 * order. The fixture fills an in-memory store, and names() reduces each fetch to a list of text or
 * passes its error on. Valid descriptors are also given to fetchCount, which must agree with the
 * fetch. Descriptors that are malformed, too deep or too wide have to come back as
 * invalidPredicate errors.
 */
#include "Platform/ModelStore/ModelContainer.h"
#include "Platform/ModelStore/ModelContext.h"
#include "TestModels.h"

#include <gtest/gtest.h>

#include <limits>

namespace tw::test {
namespace {

// Holds a single quote, a double quote and a comment mark, so it would break out of a string
// literal or a quoted identifier if it were pasted into SQL. It is also the name of a stored
// record and has to come back unchanged.
const std::string kHostile = "x' OR '1'='1\"; DROP TABLE \"Sample\"; --";

// Five records; names double as the expected results.
class ModelStorePredicates : public ::testing::Test {
protected:
    // The order of the add() calls is the expected result wherever a case gives no sort, so moving
    // one changes several cases. createdAt is ten times count, which makes both sort alike: beta,
    // kHostile, alpha, Alpha, delta.
    void SetUp() override {
        auto opened = ModelContainer::open(sampleSchema(), ModelConfiguration::inMemory("predicates"));
        ASSERT_TRUE(opened) << opened.error().message;
        container_ = std::move(*opened);
        ModelContext context(*container_);
        add(context, "alpha", 3, 0.5, true, std::string("b"), 30);
        add(context, "beta", 1, 2.5, false, std::nullopt, 10);
        add(context, kHostile, 2, 1.5, true, std::string("a"), 20);
        // Shares the ratio 0.5 with alpha, so sorting by ratio leaves a tie for the second key:
        // count descending puts delta (5) before alpha (3).
        add(context, "delta", 5, 0.5, false, std::string("c"), 50);
        add(context, "Alpha", 4, 3.0, true, std::nullopt, 40);
        ASSERT_TRUE(context.save());
    }

    void add(ModelContext& context, const std::string& name, std::int64_t count, double ratio, bool flag,
             std::optional<std::string> note, double created) {
        Sample s = sample(name, Date::fromSecondsSinceReferenceDate(created));
        s.count = count;
        s.ratio = ratio;
        s.flag = flag;
        s.note = std::move(note);
        // sample() draws a random id, so it is noted here under the name for the cases that look
        // records up by uuid.
        ids_[name] = s.id;
        context.insert(s);
    }

    std::expected<std::vector<std::string>, ModelStoreError> names(const FetchDescriptor& descriptor) const {
        auto fetched = ModelContext(*container_).fetch<Sample>(descriptor);
        if (!fetched)
            return std::unexpected(fetched.error());
        std::vector<std::string> result;
        for (const auto& s : *fetched)
            result.push_back(s.name);
        return result;
    }

    // Empty until SetUp has opened the store. The tests use it unchecked, which holds because
    // gtest doesn't run a test body after a fatal failure in SetUp.
    std::optional<ModelContainer> container_;
    std::map<std::string, UUID> ids_;
};

TEST_F(ModelStorePredicates, FilterSortAndWindow) {
    using A = ModelAttribute;
    using N = std::vector<std::string>;
    // By count the records run beta 1, kHostile 2, alpha 3, Alpha 4, delta 5. A limit of 2 with an
    // offset of 1 skips beta and returns kHostile and alpha.
    const SortDescriptor byCount{"count"};
    struct Case {
        const char* label;
        FetchDescriptor descriptor;
        N expected;
    };
    // note is absent for beta and Alpha. A comparison with an absent value is plainly false here,
    // so negating it gives true, and "not equal" counts absent as different. In raw SQL a
    // comparison with NULL is neither true nor false, and those rows would drop out of both.
    const std::vector<Case> cases = {
        {"no predicate, insertion order", {}, {"alpha", "beta", kHostile, "delta", "Alpha"}},
        {"hostile text matches itself literally", {A("name") == kHostile}, {kHostile}},
        {"hostile text as a prefix matches nothing", {A("name") == std::string("x'")}, {}},
        {"text equality is case-sensitive", {A("name") == std::string("alpha")}, {"alpha"}},
        {"uuid equality", {A("id") == ids_.at("delta")}, {"delta"}},
        {"not equal includes absent", {A("note") != std::string("a"), {byCount}}, {"beta", "alpha", "Alpha", "delta"}},
        {"equal absent is null", {A("note") == ModelValue{}, {byCount}}, {"beta", "Alpha"}},
        {"is not null", {A("note").isNotNull(), {byCount}}, {kHostile, "alpha", "delta"}},
        {"less never matches absent", {A("note") < std::string("c"), {byCount}}, {kHostile, "alpha"}},
        {"negated less matches absent", {!(A("note") < std::string("c")), {byCount}}, {"beta", "Alpha", "delta"}},
        {"greater or equal on integer", {A("count") >= std::int64_t{4}, {byCount}}, {"Alpha", "delta"}},
        {"less or equal on real", {A("ratio") <= 1.5, {byCount}}, {kHostile, "alpha", "delta"}},
        {"date range", {A("createdAt") > Date::fromSecondsSinceReferenceDate(20) &&
                            A("createdAt") < Date::fromSecondsSinceReferenceDate(50)},
         {"alpha", "Alpha"}},
        {"bool and/or", {(A("flag") == true && A("count") > std::int64_t{2}) || A("name") == std::string("beta"), {byCount}},
         {"beta", "alpha", "Alpha"}},
        {"in list of uuids", {A("id").in({ids_.at("beta"), ids_.at(kHostile)}), {byCount}}, {"beta", kHostile}},
        {"empty in list matches nothing", {A("id").in({})}, {}},
        {"empty any is false, empty all true", {Predicate::any({}) || Predicate::all({})}, {"alpha", "beta", kHostile, "delta", "Alpha"}},
        {"sort descending by date", {std::nullopt, {{"createdAt", SortOrder::descending}}},
         {"delta", "Alpha", "alpha", kHostile, "beta"}},
        {"text sorts by bytes", {std::nullopt, {{"name"}}}, {"Alpha", "alpha", "beta", "delta", kHostile}},
        {"ties keep insertion order, second key breaks them",
         {std::nullopt, {{"flag", SortOrder::descending}}}, {"alpha", kHostile, "Alpha", "beta", "delta"}},
        {"two keys", {std::nullopt, {{"ratio"}, {"count", SortOrder::descending}}},
         {"delta", "alpha", kHostile, "beta", "Alpha"}},
        {"limit and offset", {std::nullopt, {byCount}, 2, 1}, {kHostile, "alpha"}},
        {"offset alone", {std::nullopt, {byCount}, std::nullopt, 3}, {"Alpha", "delta"}},
        {"offset past the end", {std::nullopt, {byCount}, 10, 10}, {}},
    };
    for (const auto& c : cases) {
        auto got = names(c.descriptor);
        ASSERT_TRUE(got) << c.label << ": " << got.error().message;
        EXPECT_EQ(*got, c.expected) << c.label;
        // The count gets the full descriptor, window included: limit 2 with offset 1 counts 2, and
        // an offset past the end counts 0, not the 5 rows stored.
        auto count = ModelContext(*container_).fetchCount<Sample>(c.descriptor);
        ASSERT_TRUE(count) << c.label;
        EXPECT_EQ(*count, static_cast<std::int64_t>(c.expected.size())) << c.label;
    }
}

TEST_F(ModelStorePredicates, InvalidFetchesAreRefusedBeforeReachingTheStore) {
    using A = ModelAttribute;
    struct Case {
        const char* label;
        FetchDescriptor descriptor;
        const char* reason;
    };
    // Value types have to match exactly, so an integer 1 isn't accepted for the real attribute
    // ratio. An absent value may be tested for equality, as the cases above do, but it can't be
    // ordered or listed.
    const std::vector<Case> cases = {
        {"unknown attribute", {A("name\" OR 1=1 --") == std::string("x")}, "has no attribute"},
        {"wrong value type", {A("count") == std::string("3")}, "is integer but is compared with a text value"},
        {"integer for real", {A("ratio") == std::int64_t{1}}, "is real but is compared with a integer value"},
        {"ordering with absent", {A("note") < ModelValue{}}, "compared with an absent value"},
        {"absent in a list", {A("note").in({ModelValue{}})}, "compared with an absent value"},
        {"NaN", {A("ratio") > std::numeric_limits<double>::quiet_NaN()}, "compared with NaN"},
        {"unknown sort key", {std::nullopt, {{"createdAt; DROP TABLE Sample"}}}, "to sort by"},
        {"negative limit", {std::nullopt, {}, -1}, "negative"},
    };
    for (const auto& c : cases) {
        auto got = names(c.descriptor);
        ASSERT_FALSE(got) << c.label;
        EXPECT_EQ(got.error().code, ModelStoreErrorCode::invalidPredicate) << c.label;
        EXPECT_NE(got.error().reason.find(c.reason), std::string::npos) << c.label << ": " << got.error().reason;
    }
    // The refused fetches, some with SQL in their attribute names, left the table and its five
    // rows in place.
    EXPECT_EQ(ModelContext(*container_).fetchCount<Sample>(), 5);
}

TEST_F(ModelStorePredicates, DeepAndWidePredicatesAreBoundedNotCrashing) {
    // A thousand negations cancel out, so the predicate still means count == 1. It is refused for
    // its depth alone.
    Predicate deep = ModelAttribute("count") == std::int64_t{1};
    for (int i = 0; i < 1000; ++i)
        deep = !deep;
    auto tooDeep = names({deep});
    ASSERT_FALSE(tooDeep);
    EXPECT_EQ(tooDeep.error().code, ModelStoreErrorCode::invalidPredicate);

    // One random id repeated 40000 times, since the vector copies a single value. The number of
    // entries is what gets the list refused, not what they hold.
    std::vector<ModelValue> many(40000, ModelValue{UUID::random()});
    many.push_back(ids_.at("beta"));
    auto tooWide = names({ModelAttribute("id").in(many)});
    ASSERT_FALSE(tooWide);
    EXPECT_EQ(tooWide.error().code, ModelStoreErrorCode::invalidPredicate);

    std::vector<ModelValue> thousand(999, ModelValue{UUID::random()});
    // The matching id is the last of 1000, so a list that was cut short would find nothing.
    thousand.push_back(ids_.at("beta"));
    EXPECT_EQ(names({ModelAttribute("id").in(thousand)}), std::vector<std::string>{"beta"});
}

TEST_F(ModelStorePredicates, UnknownEntityIsNotFound) {
    // An unknown entity is reported as notFound, whereas an unknown attribute of a known entity is
    // invalidPredicate.
    auto got = ModelContext(*container_).fetch("Missing");
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().code, ModelStoreErrorCode::notFound);
}

} // namespace
} // namespace tw::test
